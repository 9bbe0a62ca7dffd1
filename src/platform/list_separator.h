#pragma once

#include <optional>

// The list separator the user set for their region, where the system keeps
// one (Windows' "List separator", which Excel splits CSV fields by). Nothing
// elsewhere, and when it is not one printable ASCII character that can
// separate fields (a letter, a digit, a quote).
namespace list_separator {

std::optional<char> userChoice();

}  // namespace list_separator
