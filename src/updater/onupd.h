#pragma once
// The update manager's window `OnUpd`: the list of this game, its add-ons and the maker's other titles with the
// installed and offered versions, the main button's four states (Connect, Start, Retrieve, Install), the
// retrieval of the ticked packages with the progress window, and the hand-over to the installer.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <array>

#include "updater/transfer.h"
#include "updater/updaterstate.h"

class UpdateProgress;

// Where the updater keeps its downloads, the install list, the installer and its own new copy: the data folder,
// where the game looks for them.
QString UpdaterFolder();

class OnUpd : public QDialog {
    Q_OBJECT
public:
    OnUpd();
    ~OnUpd() override;
    // The start with the command line's argument; false when the program ends at once (an unknown code).
    bool Form_Load(const QString& argument);
    void MainButtonAction();
    void Check1_Click(int index);
    void cmdHelp_Click();
    void ExitUpdater();
    // The program has ended (the window is gone); `code` is its exit code.
    bool Ended() const { return ended_; }

    UpdaterState st;
    HttpTransfer inet;
    QTimer Timer1;
    // The widgets, as the tests and screenshots reach them.
    QLabel* Picture1 = nullptr;
    QLabel* desclab = nullptr;
    QGroupBox* Frame6 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* lblstatus = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdMain = nullptr;
    QPushButton* cmdExit = nullptr;
    std::array<QLabel*, 12> lblName{}, lblBuild{}, lblSize{}, lblMess{};
    std::array<QCheckBox*, 12> Check1{};
    // The check boxes' values: 0 clear, 1 ticked, 2 ticked and greyed.
    int CheckValue(int index) const { return checkValue_[index]; }
    void SetCheckValue(int index, int value);
    QPointer<UpdateProgress> progress;

signals:
    void ended(int code);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWindow();
    void SetStatus(const QString& text);
    void EndProgram();
    void CheckConnected();
    void OpenConnection();
    void ResetConnection();
    void WatchConnection();
    void RetrieveVersionDetails();
    bool ParseVersionDirectory();
    void DirectoryFailed(bool closed);
    void GetItemSizes();
    qint64 GetRemoteSize(const QString& name);
    void ShowItemStatus();
    void SetRowColour(int slot, const QColor& colour);
    void ShowItemSize(int slot);
    void SelfUpdateTest();
    void RetrievalLoop();
    // Slot 0 carries the installer module and the new updater: fetched straight into their local file.
    void FetchIntoSlot0(const QString& name, const QString& remote, const QString& local);
    void FetchInstallerModule();
    void FetchNewUpdater();
    void DownloadItem();
    int ReadChunk(QByteArray& chunk);
    // The progress texts and bar; `last` draws them whatever the time since the last drawing.
    void ShowProgress(bool last = false);
    void FinishDownload();
    void AbortDownload(bool stopping);
    void OpenProgress();
    void CloseProgress();
    bool CloseRunningProgram(const QString& type, bool closeNow);
    void Install();
    void RunInstaller();
    QString SlotName(int slot) const;

    std::array<int, 12> checkValue_{};
    bool ended_ = false;
    bool activated_ = false;
    // The signature text of the package being fetched.
    QByteArray signature_;
};

// The small window of one transfer: what is fetched, the state, the amount, the bar, the times, Skip and Stop.
class UpdateProgress : public QDialog {
    Q_OBJECT
public:
    explicit UpdateProgress(QWidget* owner);
    QLabel* whatmess = nullptr;
    QLabel* Progresslab = nullptr;
    QLabel* recmess = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Statuslab = nullptr;
    QPushButton* cmddownskip = nullptr;
    QPushButton* cmddownstop = nullptr;
    void ShowInetState(int state, const QString& error);
    void SetBar(double fraction);

signals:
    void stopPressed();
    void skipPressed();
};

// Finds the running game of a product by its process: the holder of its single-instance lock. 0 when none.
qint64 RunningGameProcess(const QString& type);
