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
#include "ui_installform.h"
#include "install/lzexpand.h"
#include "install/progmancommands.h"
#include "install/textfield.h"
#include "common/access/announcer.h"

#include <QApplication>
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
  // A copy would restore the cursor a second time and pop one that it had not pushed.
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
  // Not owned: the caller's dialogs have to outlive this wrapper.
  InstallDialogs& Real;
};

}  // namespace

TForm1::TForm1(const QString& applicationFilePath, const InstallSection& texts, InstallDialogs* dialogs,
               ProgramManagerLink* link, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint),
      Form(std::make_unique<Ui::InstallForm>()),
      DDEClient(link),
      ProgramFileName(QFileInfo(applicationFilePath).fileName()),
      Dialogs(std::make_unique<ArrowDialogs>(*dialogs)) {
  Form->setupUi(this);
  // What the form cannot say: the pixel-size faces, the style's glyphs, and the folder name's rule.
  setFont(common::SansSerif(11, true));
  Form->Label2->setFont(common::SansSerif(11, false));
  for (QLabel* label : {Form->Label1, Form->Label3, Form->Panel1}) label->setFont(common::SansSerif(13, false));
  // A folder name holds no control characters.
  Form->DirName->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\x00-\\x1f\\x7f]*")), Form->DirName));
  Form->BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  Form->Createbutton->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));
  connect(Form->BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
  connect(Form->Createbutton, &QPushButton::clicked, this, &TForm1::CreateButtonClick);
  NameForScreenReaders();
  common::CenterOnScreen(this);

  DDEClient.OpenAtLoad();
  FormCreate(texts);
  Form->DirName->setFocus();
}

TForm1::~TForm1() = default;

// The fields are read by their labels' words, without the colon and the blank the window shows.
void TForm1::NameForScreenReaders() {
  Form->Label1->setBuddy(Form->DirName);
  Form->Label3->setBuddy(Form->GroupTitle);
  Form->DirName->setAccessibleName(QStringLiteral("Directory"));
  Form->GroupTitle->setAccessibleName(QStringLiteral("Windows Group"));
}

void TForm1::SetStatus(const QString& text) {
  Form->Panel1->setText(text);
  common::Announce(this, text);
}

void TForm1::FormCreate(const InstallSection& texts) {
  setWindowTitle(PlainCaption(texts.InstallTitle + QStringLiteral(" Setup")));
  Form->Label2->setText(QStringLiteral("To install ") + texts.InstallTitle +
                        QStringLiteral(" to your hard drive, click the INSTALL button below."));
  Form->DirName->setText(TargetFolder(texts.Dir, common::HomeFolder()));
  Form->GroupTitle->setText(texts.GroupTitle);
  if (!texts.ConversionError.isEmpty()) Dialogs->ShowError(this, texts.ConversionError);

  Form->Gauge1->hide();
  Canceled = false;
}

void TForm1::BitBtn1Click() { done(QDialog::Rejected); }

void TForm1::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Form->BitBtn1->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Changes this one flag and keeps the others given in the constructor. A call that asks for the
// present state returns at once, so callers need not track it.
void TForm1::SetOnTop(bool onTop) {
  if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
  const Qt::WindowFlags flags =
      onTop ? windowFlags() | Qt::WindowStaysOnTopHint : windowFlags() & ~Qt::WindowStaysOnTopHint;
  // setWindowFlags would destroy and re-create a shown window (a flicker, and it may move or lose the
  // focus). The widget's flags are only recorded, and the window system is told on the existing window:
  // on X11 that is a change of its _NET_WM_STATE.
  overrideWindowFlags(flags);
  // Before the native window exists there is no handle to tell; the recorded flags are then used
  // when it is created.
  if (QWindow* window = windowHandle()) window->setFlags(flags);
}

std::optional<QByteArray> TForm1::LookupExpandedName(const QByteArray& source, const QByteArray& foundName) {
  const std::optional<SzddInfo> info = ReadSzddInfo(source);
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
    const QList<PlannedCopy> plan = PlanDiskette(ListSourceFiles(InstallConfig.SourceDir), InstallConfig, TargetDir,
                                                 ProgramFileName, &TForm1::LookupExpandedName);
    for (const PlannedCopy& copy : plan) {
      if (!copy.Destination) throw InstallError{QStringLiteral("Error while copying files !!")};
      // The Windows and system folders always existed; their counterparts here may not yet.
      if (copy.Into != CopyFolder::Target)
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
  TargetDir = TargetFolder(Form->DirName->text(), common::HomeFolder());
  if (TargetDir != Form->DirName->text()) Form->DirName->setText(TargetDir);
  if (common::MakeFolders(QFile::encodeName(TargetDir)) != 0) {
    Dialogs->ShowPlain(this, ProgramFileName, QStringLiteral("Create Directory has failed !!"));
    return;
  }
  SetOnTop(false);
  // The status line names only files that this run put in place.
  Form->Panel1->clear();
  CurrentFloppy = 1;
  do {
    Form->Gauge1->show();
    Form->Gauge1->setValue(0);
    if (!CopyDiskette()) return;
    if (CurrentFloppy != InstallConfig.FloppyCount) {
      Form->Gauge1->setValue(100);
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
    Form->Gauge1->hide();
    SetStatus(QStringLiteral("Installation canceled !!"));
    Form->Createbutton->hide();
    Form->BitBtn1->setFocus();
    return;
  }
  CreateGroupAndItems();
}

void TForm1::CreateGroupAndItems() {
  const QString information = QStringLiteral("Information");
  DDEClient.OpenLink();
  if (!DDEClient.ExecuteMacro(GroupCommand(Form->GroupTitle->text(), InstallConfig.GroupFile))) {
    Dialogs->ShowInformation(this, information, QStringLiteral("Group create has failed !!"));
    return;
  }
  // The window shows the folder as the item commands name it, ending in a separator.
  const QString folder = TargetDir.endsWith(QLatin1Char('/')) ? TargetDir : TargetDir + QLatin1Char('/');
  Form->DirName->setText(folder);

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
  Form->Gauge1->setValue(100);
  SetStatus(QStringLiteral("Installation successful !!"));
  DDEClient.CloseLink();
  Form->Createbutton->hide();
  Form->BitBtn1->setFocus();
}

}  // namespace install
