// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test doubles and fixtures for the installer: dialogs that answer at once and record what they showed, the
// real message boxes answered as they come up, a Program Manager link that records commands, the window's
// controls found by name, SZDD files made from plain data with mscompress, and a temporary home with a
// source folder.

#include "install/installdialogs.h"
#include "install/programmanagerlink.h"
#include "tests/support/filebytes.h"

#include <QByteArray>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace install {

class TForm1;

struct ShownMessage {
  MessageKind Kind;
  QString Caption;
  QString Text;
  Qt::CursorShape Cursor;  // the application's cursor while the message waited
};

// The cursor the application shows now: its override cursor, else the arrow.
Qt::CursorShape CurrentCursor();

class FakeDialogs final : public InstallDialogs {
 public:
  void ShowError(QWidget*, const QString& message) override;
  void ShowPlain(QWidget*, const QString& caption, const QString& text) override;
  void ShowInformation(QWidget*, const QString& caption, const QString& text) override;
  bool AskYesNo(QWidget*, const QString& text) override;

  // Answers the n-th question (from 0); unset answers Yes.
  std::function<bool(int)> Answer;
  QList<ShownMessage> Shown;
  QStringList Texts(MessageKind kind) const;
  int Questions = 0;
};

struct ShownBox {
  QString Caption;  // as the window system shows it
  QMessageBox::Icon Icon;
  QString Text;
  bool Markup;  // the text was read as markup rather than shown as it stands
  QMessageBox::StandardButtons Buttons;
};

// The installer's real message boxes, each answered with its first button as soon as it is up: the
// caption, icon and text recorded are the ones a user would see.
class AnsweredBoxes final : public InstallDialogs {
 public:
  void ShowError(QWidget* parent, const QString& message) override;
  void ShowPlain(QWidget* parent, const QString& caption, const QString& text) override;
  void ShowInformation(QWidget* parent, const QString& caption, const QString& text) override;
  bool AskYesNo(QWidget* parent, const QString& text) override;

  QList<ShownBox> Shown;

 private:
  void AnswerNextBox();
  void Answer();

  MessageBoxDialogs Real;
};

class RecordingLink final : public ProgramManagerLink {
 public:
  bool Open() override;
  bool Execute(const QString& command) override;
  void Close() override;
  bool IsOpen() const override { return Opened; }

  bool OpenSucceeds = true;
  // Commands whose text starts with one of these are refused.
  QStringList RefusePrefixes;
  QStringList Commands;  // every command offered while open, accepted or not
  int Opens = 0, Closes = 0;

 private:
  bool Opened = false;
};

// A temporary home (HOME, XDG_CONFIG_HOME, XDG_DATA_HOME point into it) and a source folder "disk".
class InstallFixture {
 public:
  InstallFixture();
  ~InstallFixture();
  bool IsValid() const { return Root.isValid(); }
  QString Home() const;
  QString Source() const;  // no trailing "/"
  QString Path(const QString& relative) const;
  void WriteIni(const QByteArray& installSection);
  void WriteSourceFile(const QString& name, const QByteArray& data);
  // Removes every file of the source folder except INSTALL.INI.
  void ClearSource();
  // A window started from the source folder, as if the installer ran from it; null when start-up ended.
  std::unique_ptr<TForm1> Start(InstallDialogs& dialogs, ProgramManagerLink& link);

 private:
  QTemporaryDir Root;
  QByteArray OldHome, OldConfig, OldData;
};

// The installer's start-up as the program runs it, for the program file `applicationFilePath`: INSTALL.INI
// read, then the window made; null when start-up ended the program.
std::unique_ptr<TForm1> StartInstaller(const QString& applicationFilePath, InstallDialogs& dialogs,
                                       ProgramManagerLink& link);

// The SZDD form of `data` made by mscompress, with `storedChar` (0 = none) as its stored last letter.
QByteArray CompressSzdd(const QByteArray& data, char storedChar);
// Data of `size` bytes that compresses well but is not a single repeated byte.
QByteArray SampleData(int size, int seed);
// Every entry below `dir`, hidden ones included, relative and sorted: what a run left behind.
QStringList Tree(const QString& dir);
// What desktop-file-validate finds wrong with the file at `path`; empty when it is valid.
QString Validate(const QString& path);
// True when `label` reads its text as markup (as Qt decides for a label left to guess).
bool ShowsMarkup(const QLabel& label);
// The caption the window system shows for `window` (a "[*]" of its title taken as Qt takes it).
QString ShownCaption(const QWidget& window);

// Tells whether a file was opened since the watch began, by inotify, without touching the file.
class OpenWatch {
 public:
  explicit OpenWatch(const QString& path);
  ~OpenWatch();
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;
  bool IsValid() const { return Watch >= 0; }
  bool Opened() const;

 private:
  int Fd = -1, Watch = -1;
  mutable bool Seen = false;
};

// The installer window's controls, found as a user's tools find them: by their object names, which are
// their member names.
struct InstallerControls {
  QLabel *Label1, *Label2, *Label3, *Panel1;
  QLineEdit *DirName, *GroupTitle;
  QProgressBar* Gauge1;
  QPushButton *BitBtn1, *Createbutton;
};
// Ends the test program when a control is missing: every test that follows would be meaningless.
InstallerControls ControlsOf(const TForm1& form);

// Shows the window, waits until it is on screen and clicks Install.
void PressInstall(TForm1& form);

}  // namespace install
