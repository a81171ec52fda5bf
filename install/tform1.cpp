// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/tform1.h"

#include "install/filecopy.h"
#include "common/fonts/fonts.h"
#include "common/files/files.h"
#include "common/home/home.h"
#include "common/windows/placement.h"
#include "install/installconfig.h"
#include "install/installdialogs.h"
#include "install/installlog.h"
#include "install/installplan.h"
#include "install/lzexpand.h"
#include "install/progmancommands.h"
#include "install/textfield.h"
#include "common/access/announcer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QWindow>
#include <unistd.h>

namespace install {

namespace {

using common::HomeFolder;

// An override cursor for the guard's life. Qt keeps them as a stack, so an arrow over the hourglass of a
// run gives the hourglass back when it ends.
class ScopedCursor {
 public:
  explicit ScopedCursor(Qt::CursorShape shape) { QApplication::setOverrideCursor(shape); }
  ~ScopedCursor() { QApplication::restoreOverrideCursor(); }
  ScopedCursor(const ScopedCursor&) = delete;
  ScopedCursor& operator=(const ScopedCursor&) = delete;
};

// The window's dialogs: the caller's, with the arrow while they wait for the user.
class ArrowDialogs final : public InstallDialogs {
 public:
  explicit ArrowDialogs(InstallDialogs& real) : Real(real) {}
  void ShowError(QWidget* parent, const QString& message) override {
    const ScopedCursor arrow(Qt::ArrowCursor);
    Real.ShowError(parent, message);
  }
  void ShowPlain(QWidget* parent, const QString& caption, const QString& text) override {
    const ScopedCursor arrow(Qt::ArrowCursor);
    Real.ShowPlain(parent, caption, text);
  }
  void ShowInformation(QWidget* parent, const QString& caption, const QString& text) override {
    const ScopedCursor arrow(Qt::ArrowCursor);
    Real.ShowInformation(parent, caption, text);
  }
  bool AskYesNo(QWidget* parent, const QString& text) override {
    const ScopedCursor arrow(Qt::ArrowCursor);
    return Real.AskYesNo(parent, text);
  }

 private:
  InstallDialogs& Real;
};

}  // namespace

TForm1::TForm1(const QString& applicationFilePath, const InstallSection& texts, InstallDialogs* dialogs,
               ProgramManagerLink* link, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint),
      DDEClient(link),
      ProgramFileName(QFileInfo(applicationFilePath).fileName()),
      Dialogs(std::make_unique<ArrowDialogs>(*dialogs)) {
  setObjectName(QStringLiteral("Form1"));
  setFixedSize(378, 262);
  setFont(common::SansSerif(11, true));

  auto place = [](QWidget* w, const char* name, int left, int top, int width, int height) {
    w->setObjectName(QLatin1String(name));
    w->setGeometry(left, top, width, height);
  };
  Label2 = new QLabel(QStringLiteral("To Install..."), this);
  place(Label2, "Label2", 9, 8, 360, 38);
  Label2->setTextFormat(Qt::PlainText);
  Label2->setWordWrap(true);
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label2->setFont(common::SansSerif(11, false));

  Label1 = new QLabel(QStringLiteral("Directory:"), this);
  place(Label1, "Label1", 54, 79, 57, 16);
  Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label1->setFont(common::SansSerif(13, false));

  DirName = new TextField(this);
  place(DirName, "DirName", 120, 80, 249, 24);
  // A folder name holds no control characters.
  DirName->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\x00-\\x1f\\x7f]*")), DirName));

  Label3 = new QLabel(QStringLiteral(" Windows Group:"), this);
  place(Label3, "Label3", 8, 116, 101, 16);
  Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label3->setFont(common::SansSerif(13, false));

  GroupTitle = new TextField(this);
  place(GroupTitle, "GroupTitle", 120, 112, 249, 24);

  Panel1 = new QLabel(this);
  place(Panel1, "Panel1", 8, 152, 361, 29);
  Panel1->setTextFormat(Qt::PlainText);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setFont(common::SansSerif(13, false));
  Panel1->setStyleSheet(QStringLiteral("color: red;"));

  Gauge1 = new QProgressBar(this);
  place(Gauge1, "Gauge1", 8, 182, 361, 21);
  Gauge1->setRange(0, 100);
  Gauge1->setValue(0);
  Gauge1->setAlignment(Qt::AlignCenter);
  Gauge1->setStyleSheet(
      QStringLiteral("QProgressBar { border: 1px solid black; background: white; color: black; }"
                     " QProgressBar::chunk { background: aqua; }"));

  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("&Quit"), this);
  place(BitBtn1, "BitBtn1", 16, 224, 105, 33);
  Createbutton = new QPushButton(style()->standardIcon(QStyle::SP_DialogYesButton), QStringLiteral("&Install"), this);
  place(Createbutton, "Createbutton", 256, 224, 105, 33);
  Createbutton->setDefault(true);

  setTabOrder(DirName, GroupTitle);
  setTabOrder(GroupTitle, BitBtn1);
  setTabOrder(BitBtn1, Createbutton);
  connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
  connect(Createbutton, &QPushButton::clicked, this, &TForm1::CreateButtonClick);

  NameForScreenReaders();
  common::CenterOnScreen(this);

  DDEClient.OpenAtLoad();
  FormCreate(texts);
  DirName->setFocus();
}

TForm1::~TForm1() = default;

// The fields are read by their labels' words, without the colon and the blank the window shows.
void TForm1::NameForScreenReaders() {
  Label1->setBuddy(DirName);
  Label3->setBuddy(GroupTitle);
  DirName->setAccessibleName(QStringLiteral("Directory"));
  GroupTitle->setAccessibleName(QStringLiteral("Windows Group"));
}

void TForm1::SetStatus(const QString& text) {
  Panel1->setText(text);
  common::Announce(this, text);
}

void TForm1::FormCreate(const InstallSection& texts) {
  setWindowTitle(PlainCaption(texts.InstallTitle + QStringLiteral(" Setup")));
  Label2->setText(QStringLiteral("To install ") + texts.InstallTitle +
                  QStringLiteral(" to your hard drive, click the INSTALL button below."));
  DirName->setText(TargetFolder(texts.Dir, common::HomeFolder()));
  GroupTitle->setText(texts.GroupTitle);
  if (!texts.ConversionError.isEmpty()) Dialogs->ShowError(this, texts.ConversionError);

  Gauge1->hide();
  Canceled = false;
}

void TForm1::BitBtn1Click() { done(QDialog::Rejected); }

void TForm1::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    BitBtn1->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TForm1::SetOnTop(bool onTop) {
  if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
  const Qt::WindowFlags flags =
      onTop ? windowFlags() | Qt::WindowStaysOnTopHint : windowFlags() & ~Qt::WindowStaysOnTopHint;
  // setWindowFlags would destroy and re-create a shown window (a flicker, and it may move or lose the
  // focus). The widget's flags are only recorded, and the window system is told on the existing window:
  // on X11 that is a change of its _NET_WM_STATE.
  overrideWindowFlags(flags);
  if (QWindow* window = windowHandle()) window->setFlags(flags);
}

std::optional<QByteArray> TForm1::LookupExpandedName(const QByteArray& foundName) const {
  const std::optional<SzddInfo> info = ReadSzddInfo(QFile::encodeName(InstallConfig.SourceDir) + foundName);
  if (!info) return foundName;
  return ExpandedName(foundName, *info);
}

void TForm1::CopyOneFile(const QString& foundName, const QByteArray& sourcePath, const QByteArray& destPath,
                         mode_t attributes) {
  CopyIntoPlace(sourcePath, destPath, attributes, [&] {
    SetStatus(foundName + QStringLiteral(" copied to Hard Drive"));
    repaint();
  });
}

bool TForm1::CopyDiskette() {
  try {
    const QList<PlannedCopy> plan =
        PlanDiskette(ListSourceFiles(InstallConfig.SourceDir), InstallConfig, TargetDir, ProgramFileName,
                     [this](const QByteArray& foundName) { return LookupExpandedName(foundName); });
    for (const PlannedCopy& copy : plan) {
      if (!copy.Destination) throw InstallError{QStringLiteral("Error while copying files !!")};
      // The Windows and system folders always existed; their counterparts here may not yet.
      if (copy.Folder != TargetDir && !QFileInfo(copy.Folder).isDir())
        if (const int e = common::MakeFolders(QFile::encodeName(copy.Folder))) throw InstallError{SystemErrorText(e)};
      CopyOneFile(copy.Name, copy.Source, *copy.Destination, copy.Mode);
      DDEClient.NoteInstalledFile(QFile::decodeName(*copy.Destination));
      if (FileCopied) FileCopied(copy.Name);
    }
  } catch (const InstallError& e) {
    SetOnTop(true);
    Dialogs->ShowError(this, e.Message);
    return false;
  }
  return true;
}

void TForm1::CreateButtonClick() {
  const ScopedCursor busy(Qt::WaitCursor);
  // A folder whose name Qt cannot carry would be written as another, new folder beside it.
  if (const QString uncarried = UncarriedFolderMessage(); !uncarried.isEmpty()) {
    Dialogs->ShowError(this, uncarried);
    return;
  }
  TargetDir = TargetFolder(DirName->text(), common::HomeFolder());
  if (TargetDir != DirName->text()) DirName->setText(TargetDir);
  if (!QFileInfo(TargetDir).isDir() && (TargetDir.isEmpty() || !QDir().mkpath(TargetDir))) {
    Dialogs->ShowPlain(this, ProgramFileName, QStringLiteral("Create Directory has failed !!"));
    return;
  }
  SetOnTop(false);
  // The status line names only files that this run put in place.
  Panel1->clear();
  CurrentFloppy = 1;
  do {
    Gauge1->show();
    Gauge1->setValue(0);
    if (!CopyDiskette()) return;
    if (CurrentFloppy != InstallConfig.FloppyCount) {
      Gauge1->setValue(100);
      const QString prompt = QStringLiteral("Insert floppy %1 into drive please...").arg(CurrentFloppy + 1);
      if (!Dialogs->AskYesNo(this, prompt)) {
        CurrentFloppy = InstallConfig.FloppyCount;
        Canceled = true;
      }
    }
    ++CurrentFloppy;
  } while (!(CurrentFloppy > InstallConfig.FloppyCount) && CurrentFloppy != 0);
  SetOnTop(true);

  if (Canceled) {
    Gauge1->hide();
    SetStatus(QStringLiteral("Installation canceled !!"));
    Createbutton->hide();
    BitBtn1->setFocus();
    return;
  }
  CreateGroupAndItems();
}

void TForm1::CreateGroupAndItems() {
  const QString information = QStringLiteral("Information");
  DDEClient.OpenLink();
  if (!DDEClient.ExecuteMacro(GroupCommand(GroupTitle->text(), InstallConfig.GroupFile))) {
    Dialogs->ShowInformation(this, information, QStringLiteral("Group create has failed !!"));
    return;
  }
  // The window shows the folder as the item commands name it, ending in a separator.
  const QString folder = TargetDir.endsWith(QLatin1Char('/')) ? TargetDir : TargetDir + QLatin1Char('/');
  DirName->setText(folder);

  bool allAccepted = true;
  for (int i = 0; i < InstallConfig.ExeCount; ++i) {
    // Quoted only when the folder holds what the reader would take for a separator (a comma, a bracket, a
    // closing parenthesis, blanks at an end), so ordinary folders give the command as it always was.
    if (!DDEClient.ExecuteMacro(ItemCommand(ProgmanField(folder + InstallConfig.ExeNames[i]),
                                            InstallConfig.ExeTitles[i], InstallConfig.IconNames[i],
                                            InstallConfig.IconNumbers[i]))) {
      Dialogs->ShowInformation(this, information, QStringLiteral("Icon create has failed !!"));
      allAccepted = false;
      break;
    }
  }
  for (int i = 0; i < InstallConfig.WinExeCount; ++i) {
    if (!DDEClient.ExecuteMacro(ItemCommand(InstallConfig.WinExeNames[i], InstallConfig.WinExeTitles[i]))) {
      Dialogs->ShowInformation(this, information, QStringLiteral("Icon create has failde !!"));
      allAccepted = false;
      break;
    }
  }
  ItemsCreated = allAccepted;
  if (!ItemsCreated) return;
  Gauge1->setValue(100);
  SetStatus(QStringLiteral("Installation successful !!"));
  DDEClient.CloseLink();
  Createbutton->hide();
  BitBtn1->setFocus();
}

}  // namespace install
