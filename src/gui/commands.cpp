/*
 * Form1's command handlers: buttons, menu items and toolbar keys all lead to read (Command2), save
 * (Command3), clear (Command4) or endProgram. Read and clear first ask putOffWhileSaving; while a
 * save runs, they wait for it instead.
 */
#include "gui/form1.h"

#include "core/product.h"
#include "platform/ui_seam.h"

namespace {
// Match the untranslated keys createToolbar stores as action data, so routing works in any display
// language.
const QString kKeySave = QStringLiteral("保存");
const QString kKeyRead = QStringLiteral("读取");
const QString kKeyClear = QStringLiteral("清除");
const QString kKeyExit = QStringLiteral("退出");
}  // namespace

void Form1::Command2_Click()
{
    // The handler hands itself over as the retry; showSaveEnd calls it after the save, when
    // isSaving is false and read runs.
    if (!putOffWhileSaving([this] { Command2_Click(); },
                           tr("正在保存 %1，保存结束后读取。").arg(savingName_)))
        core_->read();
}

void Form1::Command4_Click()
{
    if (!putOffWhileSaving([this] { Command4_Click(); },
                           tr("正在保存 %1，保存结束后清除数据。").arg(savingName_)))
        core_->clearData();
}

void Form1::Command5_Click() { endProgram(); }
void Form1::mnuSave_Click() { Command3_Click(); }
void Form1::mnuExit_Click() { endProgram(); }
void Form1::mnuRead_Click() { Command2_Click(); }
void Form1::mnuClear_Click() { Command4_Click(); }

void Form1::mnuCurrentVersion_Click()
{
    dialogs_->message(this, product::title(), product::versionMessage(), UiSeam::Icon::None);
}

// Routes a toolbar button by its exact key; an unknown key does nothing.
void Form1::Toolbar1_ButtonClick(const QString &key)
{
    if (key == kKeySave)
        Command3_Click();
    else if (key == kKeyRead)
        Command2_Click();
    else if (key == kKeyClear)
        Command4_Click();
    else if (key == kKeyExit)
        endProgram();
}
