#pragma once

#include "core/export/csv_form.h"
#include "core/instrument.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolBar;
class AnchoredPanel;
class BackgroundSave;
class Form2;
class RichTextBox;
class PanelStatusBar;
class UiSeam;
class StoredChartWindow;
class LiveTrendWindow;
class RecordingWindow;
class Recorder;

// The main window: a view of the instrument. It shows the link's state, the
// live readings and the record table, and turns the user's clicks into what
// it asks of the instrument. Its controls keep their designer names, also as
// object names (findChild<QLabel *>("Label2")).
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    // `core` and `dialogs` must outlive the window.
    Form1(Instrument *core, UiSeam *dialogs, QWidget *parent = nullptr);
    ~Form1() override;

    // Start-up: the status display runs, the instrument starts its work, and
    // the empty record store is listed.
    void Form_Load();

    // The status display, 14 times a second.
    void Timer1_Timer();
    // The port and link state at once; the first status-bar panel lags one
    // tick behind the link text when `panelLags`.
    void showLinkState(bool panelLags = false);
    void StatusBar1_PanelClick(int panel);

    // The commands, wherever the user finds them.
    void Command2_Click();  // Read
    void Command3_Click();  // Save
    void Command4_Click();  // Clear data
    void Command5_Click();  // Exit
    void mnuSave_Click();
    void mnuExit_Click();
    void mnuRead_Click();
    void mnuClear_Click();
    void mnuCurrentVersion_Click();
    void mnuChart_Click();  // "曲线图": the chart of the stored groups
    void mnuTrend_Click();  // "实时曲线": the live trend
    // "开始记录…": every live reading into a file the user chooses, until
    // "停止记录" or the program ends.
    void mnuStartRecording_Click();
    void mnuStopRecording_Click();
    // "打开记录…": a recording in a trend window of its own.
    void mnuOpenRecording_Click();
    // The recorder, for whoever watches the recording (tests, the status bar).
    const Recorder &recorder() const { return *recorder_; }
    void Toolbar1_ButtonClick(const QString &key);
    // Starts saving the last read range to `fileName`; the window says how
    // it went when the save has ended.
    void exportSheet(const QString &fileName);
    // From the start of a save until its end has been told.
    bool isSaving() const;

    // The read-range dialog while it is shown.
    Form2 *readRangeDialog() const;

    // Ends the program: no question, nothing saved; the window closes, which
    // ends the instrument's work and closes the port. Tests replace it.
    std::function<void()> endProgram;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createControls();
    void createMenus();
    void placeStatusBoxes();
    void fitToContent();
    void createToolbar();
    void connectEvents();
    void connectInstrument();
    void connectSave();
    // Read, Save and Clear data on or off, wherever they are.
    void setCommandsEnabled(bool enabled);
    void showGroupCount();
    void showLiveReading(const Instrument::LiveReading &reading);
    void showLiveValue(int channel, const QString &text);
    // What a screen reader calls each control.
    void nameForScreenReaders();
    void showBusy(bool busy);
    void showProgress(int percent);
    void showCompletion();
    // The save ended: its failure, or the notice of the saved file, then
    // what waited for it.
    void showSaveEnd(const QString &failure);
    // While a save runs, `command` waits for its end, and the status bar
    // says so with `waiting`; true when it was put off.
    bool putOffWhileSaving(std::function<void()> command, const QString &waiting);
    // The status bar's recording text, or none while nothing is recorded.
    void showRecording();
    void recordingStopped(const QString &failure);
    // Writes the last read range to a CSV file, as exportSheet does a workbook.
    void exportCsv(const QString &path, const CsvForm &form);
    // The status bar and the cursor while the file at `path` is saved.
    void showSaving(const QString &path);
    // The window's size in the normal state: its design size, made smaller
    // where the screen's free area is smaller.
    QSize normalSize() const;

    // The words of the status boxes, translated once for the window: the
    // status display sets them 14 times a second.
    struct StatusWords {
        QString portOpen, portClosed, linked, notLinked, searching, reading;
    };
    static StatusWords translatedStatusWords();

    Instrument *core_;
    UiSeam *dialogs_;  // every message box, question and save dialog goes through here
    const StatusWords statusWords_;

    QToolBar *Toolbar1 = nullptr;
    QLabel *Label1 = nullptr;                                        // "COM:"
    QLabel *Label2 = nullptr, *Label4 = nullptr, *Label5 = nullptr;  // live I1, I2, I3
    QLabel *Label3 = nullptr, *Label6 = nullptr, *Label7 = nullptr;  // "I1:", "I2:", "I3:"
    QComboBox *Combo1 = nullptr;      // the port number; the search's, or the user's
    QGroupBox *Frame1 = nullptr;      // "通信"
    QGroupBox *Frame2 = nullptr;      // "操作"
    QGroupBox *Frame3 = nullptr;      // "状态信息"
    QPushButton *Command2 = nullptr;  // "读  取": Read, asks for the group count
    QPushButton *Command3 = nullptr;  // "保  存": Save, exports the last read range
    QPushButton *Command4 = nullptr;  // "数据清除": Clear data, empties the record store
    QPushButton *Command5 = nullptr;  // "退  出": Exit
    QLineEdit *Text1 = nullptr;       // "COMn", the port in use; its tooltip names the device
    QLineEdit *Text2 = nullptr;       // whether the port is open
    QLineEdit *Text3 = nullptr;       // whether the instrument answers
    QLineEdit *Text4 = nullptr;       // "正在查找..." while searching, else empty
    RichTextBox *RichTextBox1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    PanelStatusBar *StatusBar1 = nullptr;
    QTimer *Timer1 = nullptr;  // 70 ms: the status display
    QMenu *mnuFile = nullptr, *mnuOperation = nullptr, *mnuView = nullptr, *mnuVersion = nullptr;
    QAction *mnuSave = nullptr, *mnuExit = nullptr, *mnuRead = nullptr, *mnuClear = nullptr,
            *mnuChart = nullptr, *mnuTrend = nullptr, *mnuCurrentVersion = nullptr;
    QAction *mnuStartRecording = nullptr, *mnuStopRecording = nullptr, *mnuOpenRecording = nullptr;
    std::unique_ptr<Recorder> recorder_;  // the live recording, whether one runs or not
    QLabel *recordingStatus_ = nullptr;   // in the status bar while a recording runs
    QString lastRecordingFolder_;         // where this run last recorded or opened a recording
    QList<QPointer<RecordingWindow>> recordings_;  // the recordings open, each in its window
    // The plot windows, made when first asked for; from then on they follow
    // the instrument, shown or not.
    std::unique_ptr<StoredChartWindow> chart_;
    std::unique_ptr<LiveTrendWindow> trend_;
    QPointer<Form2> form2_;  // the read-range dialog while it is shown

    quint8 readBusy_ = 0;  // the display's reading state; nothing sets it to 1
    QSize designSize_;     // the window's design size: menu bar, controls and status bar
    AnchoredPanel *client_ = nullptr;  // the controls under the menu bar
    QString lastSaveFolder_;           // where the last Save of this run went
    BackgroundSave *save_ = nullptr;   // writes the workbook off the window's thread
    QString savingName_;               // the file name of the save that runs
    std::function<void()> afterSave_;  // the command that waits for the save's end
    qint64 clockSecond_ = -1;          // the second the status bar's clock shows
    qint16 shownPort_ = 1;             // the port Combo1 last showed: Combo1's text at start
};
