/*
 * Shows a two-panel dialog on how to mail the maker, and hands a ready message to an external mail
 * program. ShowEmailer stores the mode in the shared reporter state, fills the form and runs it
 * modally; the form's texts and its create button both branch on that mode. The button calls
 * SendMapiEmail, which runs the program, turns its outcome into a result and tells the user.
 * Failure travels back through reporter.EmailFailed, so the form closes after a successful
 * hand-off and otherwise stays open. When no mail program is found, the message is written to a
 * text file instead.
 */
#include "shell/emailer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include "platform/metrics.h"
#include "platform/savefile.h"
#include "shell/entrystate.h"
#include "shell/errorreport.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/secrets.h"

namespace {
// handle: the form now shown
QPointer<EmailerForm> shown;
const QString kLineBreak2 = QStringLiteral("\n\n");

// Converts design coordinates at 15 twips to the pixel, so a width of 7890 becomes 526 pixels. The
// division drops any remainder; the values used below are multiples of 15, which keeps edges
// exact.
QRect Twips(int left, int top, int width, int height) {
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// Makes a label owned by its parent. Plain text format matters because file paths and the address
// are shown in these labels, and Qt would otherwise guess whether a string is rich text.
QLabel* Text(QWidget* parent, const QString& text, const QRect& place) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setGeometry(place);
    return l;
}

// How the mail hand-off went.
enum class Handoff { Taken, NoProgram, Failed };

// A configured name with a slash is taken as a path and must be an executable file; a bare name is
// searched for in PATH. An empty result, also given when nothing is configured, becomes
// Handoff::NoProgram in the caller.
QString FindMailProgram() {
    const QString& p = reporter.MailProgram;
    if (p.isEmpty()) return {};
    if (p.contains(QLatin1Char('/'))) return QFileInfo(p).isExecutable() ? p : QString();
    return QStandardPaths::findExecutable(p);
}

// Runs the program and maps its end to a Handoff. The distinction matters to SendMapiEmail:
// NoProgram leads to the message being saved to a file, Failed does not.
Handoff RunMailProgram(const QString& address, const QString& subject, const QString& body,
                       const QString& attachment) {
    const QString program = FindMailProgram();
    if (program.isEmpty()) return Handoff::NoProgram;
    // Arguments go as a list without a shell, so quotes, spaces and line breaks in the subject or
    // body need no escaping. An option with an empty value is left out together with its name, and
    // the address comes last.
    QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject};
    if (!body.isEmpty()) args << QStringLiteral("--body") << body;
    if (!attachment.isEmpty()) args << QStringLiteral("--attach") << attachment;
    args << address;
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(5000)) return Handoff::NoProgram;
    // The desktop hands the message on and returns; the window stays alive meanwhile.
    QElapsedTimer clock;
    clock.start();
    // Each round handles pending events and then waits at most 20 ms for the process, which keeps
    // the loop from spinning. The limit of 60 seconds counts from after the start succeeded.
    while (process.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
        GoDoEvents();
        process.waitForFinished(20);
    }
    // Still running after the time limit: it is killed and given up to a second to end before the
    // QProcess object is destroyed.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
        return Handoff::Failed;
    }
    // This has to come before the exit code is read, since the code means nothing after a crash.
    if (process.exitStatus() != QProcess::NormalExit) return Handoff::Failed;
    if (process.exitCode() == 0) return Handoff::Taken;
    return process.exitCode() == 3 ? Handoff::NoProgram : Handoff::Failed;  // 3: no mail program found
}

// Keeps the message in the documents folder; gives the file, or "" when it cannot be written.
QString SaveMessage(const QString& address, const QString& subject, const QString& body,
                    const QString& attachment) {
    // The name is fixed, so every saved message goes to the same file. Lines end in CRLF, and the
    // attachment is only named by its path at the end; its content is not included.
    const QString path = SavedMailFile();
    QString text = QStringLiteral("To: ") + address + QStringLiteral("\r\nSubject: ") + subject +
                   QStringLiteral("\r\n\r\n") + body + QStringLiteral("\r\n");
    if (!attachment.isEmpty()) text += QStringLiteral("\r\nATTACHMENT: ") + attachment + QStringLiteral("\r\n");
    return WriteFileWhole(path, text.toUtf8()) ? path : QString();
}

// SendMapiEmail passes true here in mode 1, so error reports use the system box and the other
// modes use ShowMessage.
void Tell(const QString& text, const QString& title, bool systemBox) {
    if (systemBox) {
        SystemMessage(text, title, sysCritical);
    } else {
        ShowMessage(text, 2, QStringLiteral("OK"), {}, {}, {}, 1, title);
    }
}
}  // namespace

QString SavedMailFile() { return DocsFolder() + QStringLiteral("/vrgemail.txt"); }

EmailerForm::EmailerForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Emailer"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    const QSize outer = Twips(0, 0, 7890, 4455).size();
    // The design size includes the title bar and frame, while setFixedSize sets the inside only,
    // so the frame is subtracted on both sides and the caption once.
    setFixedSize(outer.width() - 2 * SystemMetric(SM_CXDLGFRAME),
                 outer.height() - SystemMetric(SM_CYCAPTION) - 2 * SystemMetric(SM_CYDLGFRAME));
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    // The bold font is meant for the group titles alone. Child widgets inherit their parent's
    // font, which is why each label and button inside gets the plain one explicitly.
    left_ = new QGroupBox(QStringLiteral("For MAPI Mail Programs"), this);
    left_->setGeometry(Twips(120, 60, 3735, 4275));
    left_->setFont(bold);
    right_ = new QGroupBox(QStringLiteral("For Other Email Methods"), this);
    right_->setGeometry(Twips(4020, 60, 3735, 4275));
    right_->setFont(bold);
    QFont plain(QStringLiteral("MS Sans Serif"));
    plain.setPointSizeF(8.25);
    plain.setBold(false);
    Text(left_, QStringLiteral("Including::"), Twips(120, 300, 3495, 240))->setFont(plain);
    const char* clients[] = {"Outlook Express (Microsoft)", "Outlook (Microsoft)", "Eudora (Qualcomm)",
                             "Communicator (Netscape)",     "Thunderbird (Mozilla)", "AOL (Version 7.0 and later)"};
    // Rows are 240 twips (16 pixels) apart; the last starts at 540 + 240 * 5 = 1740 and ends at
    // 1980, just above the next label at 2040. Another entry would run into that label.
    for (int i = 0; i < 6; ++i) Text(left_, QString::fromUtf8(clients[i]), Twips(300, 540 + 240 * i, 3300, 240))->setFont(plain);
    label2_ = Text(left_, {}, Twips(120, 2040, 3495, 1755));
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setFont(plain);
    command1_ = new QPushButton(QStringLiteral("Create eMail"), left_);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(Twips(1200, 3600, 1335, 495));
    command1_->setFont(plain);
    label3_ = Text(right_, {}, Twips(120, 300, 3495, 2895));
    label3_->setObjectName(QStringLiteral("Label3"));
    label3_->setFont(plain);
    command2_ = new QPushButton(QStringLiteral("OK / Cancel"), right_);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->setGeometry(Twips(1320, 3600, 1335, 495));
    command2_->setFont(plain);
    connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// Refreshes the texts at each show, in addition to the direct call in ShowEmailer.
void EmailerForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}

// Builds both texts from scratch out of the current mode, so running it more than once gives the
// same result. Modes 1 and 2 add their own paragraphs; every other mode keeps the common text and
// changes only the title.
void EmailerForm::Form_Activate() {
    Guard("Emailer:Form_Activate", [&] {
        QString l2 = QStringLiteral("If your default email program is a MAPI-compliant client, such as those shown "
                                    "above, you may click on the \"Create eMail\" button, below.") +
                     kLineBreak2;
        QString l3 = QStringLiteral("If you do not normally send emails by using a MAPI-compliant email client program "
                                    "(e.g., if you manage your emails online using your internet browser), you will "
                                    "need to initiate your normal email method and create a new email to \"") +
                     reporter.SupportMailAddress + QStringLiteral("\".");
        switch (reporter.EmailerMode) {
            case 1:
                setWindowTitle(QStringLiteral("Program Error Notification - Email Velmorand Games"));
                l2 += QStringLiteral("The complete email (with attachment) will then be created automatically for "
                                     "you, and placed in your email program's outbox.");
                // Nothing in the form fills the clipboard, so the opener must have put the report
                // there before this text is shown.
                l3 += kLineBreak2 + QStringLiteral("The information that you need to send has been placed on the "
                                                   "clipboard for you to paste (Ctrl-V) into the text.") +
                      kLineBreak2 + QStringLiteral("For your convenience, this information includes the name and "
                                                   "location of the diagnostic file which you are requested to attach "
                                                   "to your email.");
                break;
            case 2:
                setWindowTitle(QStringLiteral("Email Diagnostic File To Velmorand Games"));
                l2 += QStringLiteral("The email (with attachment) will then be prepared automatically for you to "
                                     "complete and send.");
                l3 += kLineBreak2 + QStringLiteral("Remember to attach the following file to your email:") +
                      QStringLiteral("\n\"") + shell.DiagFile + QStringLiteral("\"");
                break;
            default:
                setWindowTitle(QStringLiteral("Create Email To Velmorand Games"));
                break;
        }
        label2_->setText(l2);
        label3_->setText(l3);
    });
}

void EmailerForm::Command1_Click() {
    Guard("Emailer:Command1_Click", [&] {
        // Cleared before sending because SendMapiEmail only ever sets the flag; a failure from an
        // earlier click would otherwise keep the form open after a success.
        reporter.EmailFailed = false;
        switch (reporter.EmailerMode) {
            case 1:
                SendMapiEmail(reporter.SupportMailAddress, ProgramName() + QStringLiteral(" - Runtime Error"),
                              reportText, attachmentPath);
                break;
            case 2:
                SendMapiEmail(reporter.SupportMailAddress, QStringLiteral("Diagnostic File Attached"),
                              QStringLiteral("<PLEASE ENTER PROBLEM DESCRIPTION HERE>"), shell.DiagFile);
                break;
            default:
                // With no body and no attachment, RunMailProgram omits both options and passes
                // just the subject and address.
                SendMapiEmail(reporter.SupportMailAddress, QStringLiteral("<PLEASE ENTER A SUBJECT HERE>"), {}, {});
                break;
        }
        // The flag decides, not the return value of SendMapiEmail. After a failure the form
        // remains, so the user can follow the manual instructions or try again.
        if (!reporter.EmailFailed) {
            hide();
            done(1);
        }
    });
}

// Closes with result 0 and sends nothing, where a successful hand-off closes with 1.
void EmailerForm::Command2_Click() {
    Guard("Emailer:Command2_Click", [&] {
        hide();
        done(0);
    });
}

// Takes its mode from reporter.EmailerMode, not from a parameter, so that must be set before the
// call. The mode picks the kind of message box and the wording, not how the mail is sent.
bool SendMapiEmail(const QString& address, const QString& subject, const QString& text, const QString& attachment) {
    return GuardOr(
        "Emailer:SendMapiEmail", false,
        [&] {
            const bool mode1 = reporter.EmailerMode == 1;
            // Whatever the caller gave, no forum password leaves in a message.
            const QString body = MaskForumPasswords(text);
            const Handoff how = RunMailProgram(address, subject, body, attachment);
            if (how == Handoff::Taken) {
                // The form is hidden before the confirmation appears. The check allows a call made
                // while no form is open.
                if (shown) shown->hide();
                if (mode1) {
                    SystemMessage(QStringLiteral("Your message is in your email outbox."),
                                  QStringLiteral("Email Created"), sysNoIcon);
                } else {
                    ShowMessage(QStringLiteral("Your message is in your email outbox."), 2, QStringLiteral("OK"), {},
                                {}, {}, 1, QStringLiteral("Email Created"));
                }
                return true;
            }
            // Set ahead of the message boxes and for both kinds of failure; Command1_Click reads
            // it after this function returns.
            reporter.EmailFailed = true;
            if (how == Handoff::NoProgram) {
                const QString saved = SaveMessage(address, subject, body, attachment);
                if (!saved.isEmpty()) {
                    QString text = QStringLiteral("No email program could be found, so the message has been saved "
                                                  "in the file:\r\n") +
                                   saved + QStringLiteral("\r\n\r\nPlease send it by your normal method to ") + address +
                                   QStringLiteral(".");
                    if (!attachment.isEmpty()) {
                        text += QStringLiteral("\r\nRemember to attach the file:\r\n") + attachment;
                    }
                    Tell(text, QStringLiteral("Email Saved"), mode1);
                    return false;
                }
                // Reached when there is no mail program and the file could not be written either.
                // Only the error report mode mentions pasting, as its text is the one said to be
                // on the clipboard.
                if (mode1) {
                    Tell(QStringLiteral("Attempt to create MAPI email automatically was not successful.\r\n\r\n"
                                        "Please create a new email by your normal method, and use\r\n"
                                        "Edit/Paste to include the necessary text."),
                         QStringLiteral("Email Creation Failure"), true);
                } else {
                    Tell(QStringLiteral("Attempt to create MAPI email automatically was not successful.\r\n\r\n"
                                        "Please create a new email by your normal method."),
                         QStringLiteral("Email Creation Failure"), false);
                }
                return false;
            }
            // Covers a timeout, a crash and any exit code other than 0 and 3. No copy is saved in
            // these cases.
            ShowMessage(QStringLiteral("Creation of MAPI email was abandoned.\r\n\r\nPlease create the email by your "
                                       "normal method."),
                        2, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Email Abandoned"));
            return false;
        });
}

EmailerForm* EmailerFormNow() { return shown.data(); }

void ShowEmailer(int mode, const QString& reportText, const QString& attachmentPath) {
    Guard("Menus:ShowEmailer", [&] {
        // The mode comes first because Form_Activate builds the title and texts from it.
        reporter.EmailerMode = mode;
        EmailerForm form;
        form.reportText = reportText;
        form.attachmentPath = attachmentPath;
        // The form lives on the stack and this pointer does not own it. Being a QPointer, it also
        // becomes null by itself if the form is destroyed before the reset below is reached.
        shown = &form;
        form.Form_Activate();
        ExecModal(form);
        shown = nullptr;
    });
}
