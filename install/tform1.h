// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installer's window: it proposes the target folder and group from INSTALL.INI, copies every
// diskette's files into place on Install, and then creates the Program Manager group and its items.

#include "install/ddeclientconv.h"
#include "install/installconfig.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>

namespace Ui {
class InstallForm;
}

namespace install {

class InstallDialogs;
class TextField;
class ProgramManagerLink;

class TForm1 : public QDialog {
  Q_OBJECT

 public:
  // `applicationFilePath` is the installer's own program file, whose diskette folder InstallConfig names;
  // `texts` come from LoadInstallConfig. `dialogs` and `link` must outlive the window.
  TForm1(const QString& applicationFilePath, const InstallSection& texts, InstallDialogs* dialogs,
         ProgramManagerLink* link, QWidget* parent = nullptr);
  ~TForm1() override;

  bool Canceled = false;
  bool ItemsCreated = false;
  std::uint16_t CurrentFloppy = 1;
  // Runs with the found name once that file is in place, before the next file of the listing is opened;
  // a test changes the diskette here to meet the run between two files.
  std::function<void(const QString& foundName)> FileCopied;

 public slots:
  void BitBtn1Click();
  void CreateButtonClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The controls, laid out in installform.ui, each with its name as its object name: Label1, Label2,
  // Label3, DirName, GroupTitle, Panel1 (the status line), Gauge1, BitBtn1 (Quit) and Createbutton.
  std::unique_ptr<Ui::InstallForm> Form;
  DdeClientConv DDEClient;

  void FormCreate(const InstallSection& texts);
  void NameForScreenReaders();
  // Shows a line of the status panel and says it to a screen reader.
  void SetStatus(const QString& text);
  // The bare name's stored name; nullopt when a compressed header claims a name that is not a plain name.
  static std::optional<QByteArray> LookupExpandedName(const QByteArray& source, const QByteArray& foundName);
  void CopyOneFile(const QString& foundName, const QByteArray& sourcePath, const QByteArray& destPath,
                   mode_t attributes);
  bool CopyDiskette();
  void CreateGroupAndItems();
  void SetOnTop(bool onTop);

  QString ProgramFileName;
  std::unique_ptr<InstallDialogs> Dialogs;  // the caller's, with the arrow cursor while they wait
  QString TargetDir;                        // the folder of this run, as DirName named it at Install
};

}  // namespace install
