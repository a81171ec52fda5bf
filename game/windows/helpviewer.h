// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's help viewer: a window that shows the HTML pages of a help file. A help file
// "<dir>/<NAME>.HLP" is the folder "<dir>/help/<NAME>/": its contents page is index.html there, and the
// topic of help context N is N.html there.
// Only the program's own pages are shown: the viewer reads nothing but regular files of the help folder,
// each of a bounded size, so a link or a picture never reads a device, a FIFO or a file elsewhere.
// Errors: none raised; a page that is missing or breaks that rule is told in the viewer itself, where the
// player looks, as a missing page; a picture that breaks it is left out. Each leaves a warning in
// talvix.help.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <memory>
#include <optional>

namespace Ui {
class HelpViewer;
}

namespace talvix {

class WebBrowsers;

// The application's help file (ProgramDir + "TALVIX.HLP" normally); F1 and the Help menu use it.
void SetHelpFile(const QString& path);
const QString& HelpFile();

// The page `page` of help file "<dir>/<NAME>.HLP": "<dir>/help/<NAME>/<page>", or "<dir>/<NAME>-<page>"
// where the pages lie flat beside the program and that folder is missing.
QString HelpPage(const QString& helpFile, const QString& page);
// The page of the contents, and of help context `context` (> 0), of a help file.
QString HelpContentsPage(const QString& helpFile);
QString HelpTopicPage(const QString& helpFile, int context);

// Show the contents page / topic `context` of the current help file in the help viewer window: one
// window, reused and raised, that fits its screen, is blocked by no modal window and closes with the
// window at the top of `owner`'s chain (the main window). A missing file: the viewer itself says so.
void ShowHelpContents(QWidget* owner);
void ShowHelpTopic(QWidget* owner, int context);

class HelpViewer;
// The viewer window while it exists (it is deleted when closed or with its owner), else null.
HelpViewer* CurrentHelpViewer();

class HelpViewer final : public QWidget {
  Q_OBJECT
 public:
  explicit HelpViewer(QWidget* owner);
  ~HelpViewer() override;

  // Shows the page file `path`; `contentsPage` is the Contents button's page for a page that belongs to
  // no help file's folder. Esc and Ctrl+W close the viewer.
  void ShowPage(const QString& path, const QString& contentsPage);
  // The file of the page shown or, when it is missing, of the page asked for.
  QString PageFile() const { return CurrentFile; }
  bool PageFound() const { return Found; }
  // Where links outside the help pages (http, mailto …) go; the desktop's browsers unless replaced.
  void UseBrowsers(WebBrowsers& browsers) { Browsers = &browsers; }

 private:
  // The controls, laid out in helpviewer.ui: ContentsBtn, BackBtn and ForwardBtn above the page, Browser.
  std::unique_ptr<Ui::HelpViewer> Form;

  void LinkClicked(const QUrl& link);
  void ReadableByScreenReaders();
  // The file `file` when it is a regular file inside Folder and not larger than any real page needs; else
  // nothing, with the reason in *why.
  std::optional<QByteArray> Read(const QString& file, QString* why) const;
  void Open(const QUrl& page);
  void PageChanged(const QUrl& page);
  // The contents page of the help file the shown page belongs to.
  QString ContentsOfShownPage() const;

  QString ContentsFile;
  // The help folder of the page shown first (canonical): no page, picture or style sheet comes from
  // elsewhere.
  QString Folder;
  QString CurrentFile;
  bool Found = false;
  WebBrowsers* Browsers;
};

}  // namespace talvix
