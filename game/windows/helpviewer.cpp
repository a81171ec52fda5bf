// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/helpviewer.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <optional>

#include "common/access/announcer.h"
#include "common/files/files.h"
#include "common/windows/placement.h"
#include "game/windows/dialogframe.h"
#include "game/windows/helplog.h"
#include "game/windows/helpbrowser.h"
#include "game/windows/webbrowsers.h"
#include "ui_helpviewer.h"

namespace talvix {

namespace {

// Far above any page or picture of the manual, far below what would hold the game up.
constexpr qint64 HelpFileBound = 4 * 1024 * 1024;

QString ApplicationHelpFile;
QPointer<HelpViewer> Viewer;

// The contents of `path` when it is a regular file of at most HelpFileBound bytes; else nothing, with the
// reason in *why. A device or a FIFO put in a file's place is never read and never holds the viewer.
std::optional<QByteArray> ReadHelpFile(const QString& path, QString* why) {
  common::FileBytes read = common::ReadRegularFile(QFile::encodeName(path), HelpFileBound);
  if (read.Result.ok()) return std::move(read.Bytes);
  *why = read.Result.Status == common::FileResult::TooLarge ? QStringLiteral("larger than %1 bytes").arg(HelpFileBound)
                                                            : read.Result.Reason();
  return std::nullopt;
}

// The folder whose files the viewer may read while it shows `page`: the "help" folder above the page's
// own, or, for pages that lie flat beside the program, the page's folder.
QString HelpFolderOf(const QString& page) {
  const QDir folder = QFileInfo(page).absoluteDir();
  QDir above = folder;
  const QDir& root = above.cdUp() && above.dirName() == QLatin1String("help") ? above : folder;
  const QString canonical = root.canonicalPath();
  return canonical.isEmpty() ? root.absolutePath() : canonical;
}

bool IsWebLink(const QUrl& link) {
  const QString scheme = link.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto") ||
         scheme == QLatin1String("ftp");
}

// The window that owns the viewer: the top of the chain of windows above `widget` (the main window, not a
// modal window opened over it), so that the viewer outlives every modal window.
QWidget* TopWindow(QWidget* widget) {
  QWidget* window = widget ? widget->window() : nullptr;
  while (window && window->parentWidget()) window = window->parentWidget()->window();
  return window;
}

// Closes the viewer with its owner. The viewer has no parent window of its own: a modal window blocks its
// own parents, and the viewer must stay usable beside every one of them.
class OwnerWatch final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Hidden by its own code, that is closed; the desktop minimising it hides it spontaneously.
    if (Viewer && watched == Owner && event->type() == QEvent::Hide && !event->spontaneous()) Viewer->close();
    return false;
  }
  QPointer<QWidget> Owner;
};

HelpViewer* ViewerFor(QWidget* owner) {
  static OwnerWatch watch;
  QWidget* window = TopWindow(owner);
  if (!Viewer) {
    Viewer = new HelpViewer(nullptr);
    common::FitOnScreen(Viewer, window ? common::MovedBy(window->frameGeometry().topLeft(), QPoint(40, 40)) : QPoint());
  }
  if (watch.Owner != window) {
    if (watch.Owner) watch.Owner->removeEventFilter(&watch);
    watch.Owner = window;
    if (window) {
      window->installEventFilter(&watch);
      QObject::connect(window, &QObject::destroyed, Viewer, &QWidget::close);
    }
  }
  return Viewer;
}

void Show(QWidget* owner, const QString& page) {
  HelpViewer* viewer = ViewerFor(owner);
  viewer->ShowPage(page, HelpContentsPage(ApplicationHelpFile));
  viewer->show();
  viewer->raise();
  viewer->activateWindow();
}

// A page view that reads through `Load` alone.

}  // namespace

void SetHelpFile(const QString& path) { ApplicationHelpFile = path; }
const QString& HelpFile() { return ApplicationHelpFile; }

QString HelpPage(const QString& helpFile, const QString& page) {
  const QFileInfo file(helpFile);
  const QString folder = file.path() + QStringLiteral("/help/") + file.completeBaseName() + QLatin1Char('/');
  if (QFileInfo(folder).isDir()) return folder + page;
  // An installation from diskettes, which hold no folders, carries the pages flat beside the program.
  const QString flat = file.path() + QLatin1Char('/') + file.completeBaseName() + QLatin1Char('-') + page;
  return QFileInfo::exists(flat) ? flat : folder + page;
}

QString HelpContentsPage(const QString& helpFile) { return HelpPage(helpFile, QStringLiteral("index.html")); }

QString HelpTopicPage(const QString& helpFile, int context) {
  return HelpPage(helpFile, QString::number(context) + QStringLiteral(".html"));
}

void ShowHelpContents(QWidget* owner) { Show(owner, HelpContentsPage(ApplicationHelpFile)); }

void ShowHelpTopic(QWidget* owner, int context) { Show(owner, HelpTopicPage(ApplicationHelpFile, context)); }

HelpViewer* CurrentHelpViewer() { return Viewer; }

HelpViewer::HelpViewer(QWidget* owner)
    : QWidget(owner, Qt::Window), Form(std::make_unique<Ui::HelpViewer>()), Browsers(&DesktopBrowsers()) {
  setAttribute(Qt::WA_DeleteOnClose);
  auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  auto* closeW = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
  connect(close, &QShortcut::activated, this, &QWidget::close);
  connect(closeW, &QShortcut::activated, this, &QWidget::close);

  Form->setupUi(this);
  Form->Browser->SetLoader([this](const QUrl& url) {
    QString why;
    const QString file = url.isLocalFile() ? url.toLocalFile() : url.toString();
    if (std::optional<QByteArray> contents = Read(file, &why)) return *contents;
    qCWarning(lcHelp) << "help file not shown:" << file << why;
    return QByteArray();
  });

  connect(Form->ContentsBtn, &QPushButton::clicked, this, [this] { Open(QUrl::fromLocalFile(ContentsOfShownPage())); });
  connect(Form->BackBtn, &QPushButton::clicked, Form->Browser, &QTextBrowser::backward);
  connect(Form->ForwardBtn, &QPushButton::clicked, Form->Browser, &QTextBrowser::forward);
  connect(Form->Browser, &QTextBrowser::backwardAvailable, Form->BackBtn, &QPushButton::setEnabled);
  connect(Form->Browser, &QTextBrowser::forwardAvailable, Form->ForwardBtn, &QPushButton::setEnabled);
  connect(Form->Browser, &QTextBrowser::anchorClicked, this, &HelpViewer::LinkClicked);
  connect(Form->Browser, &QTextBrowser::sourceChanged, this, &HelpViewer::PageChanged);
  ReadableByScreenReaders();
}

// A screen reader reads a page where its caret is, line by line as the arrows move it; without one the page
// keeps no caret, and the arrows scroll it.
void HelpViewer::ReadableByScreenReaders() {
  if (!common::AccessActive()) return;
  Form->Browser->setTextInteractionFlags(Form->Browser->textInteractionFlags() | Qt::TextSelectableByKeyboard);
}

HelpViewer::~HelpViewer() = default;

void HelpViewer::ShowPage(const QString& path, const QString& contentsPage) {
  ContentsFile = contentsPage;
  Folder = HelpFolderOf(path);
  Open(QUrl::fromLocalFile(path));
}

void HelpViewer::LinkClicked(const QUrl& link) {
  const QUrl target = QUrl::fromLocalFile(CurrentFile).resolved(link);
  if (target.isLocalFile()) {
    Open(target);
  } else if (IsWebLink(target) && !Browsers->OpenDefault(target)) {
    ShowMessageBox(this, QMessageBox::Information, QStringLiteral("Information"),
                   QStringLiteral("Not Able to Load your Web Browser"));
  }
}

std::optional<QByteArray> HelpViewer::Read(const QString& file, QString* why) const {
  const QString canonical = QFileInfo(file).canonicalFilePath();
  if (canonical.isEmpty()) {
    *why = QStringLiteral("no such file");
    return std::nullopt;
  }
  if (!canonical.startsWith(Folder + QLatin1Char('/'))) {
    *why = QStringLiteral("outside the help folder ") + Folder;
    return std::nullopt;
  }
  return ReadHelpFile(canonical, why);
}

void HelpViewer::Open(const QUrl& page) {
  const QString file = page.toLocalFile();
  QString why;
  if (Read(file, &why)) {
    Form->Browser->setSource(page);
    PageChanged(page);
    return;
  }
  qCWarning(lcHelp) << "help page not shown:" << file << why;
  Found = false;
  CurrentFile = file;
  setWindowTitle(QStringLiteral("Help"));
  Form->Browser->setHtml(QStringLiteral("<h2>Help page not found</h2><p>The help viewer cannot find the page</p>"
                                        "<p><tt>%1</tt></p><p>The game's help pages belong in the folder "
                                        "<tt>help</tt> beside the program.</p>")
                             .arg(file.toHtmlEscaped()));
}

QString HelpViewer::ContentsOfShownPage() const {
  const QFileInfo page(CurrentFile);
  const QDir folder = page.dir();
  QDir above = folder;
  if (above.cdUp() && above.dirName() == QLatin1String("help")) return folder.filePath(QStringLiteral("index.html"));
  const qsizetype dash = page.fileName().indexOf(QLatin1Char('-'));
  if (dash > 0) return folder.filePath(page.fileName().left(dash) + QStringLiteral("-index.html"));
  return ContentsFile;
}

void HelpViewer::PageChanged(const QUrl& page) {
  Found = true;
  CurrentFile = page.toLocalFile();
  const QString title = Form->Browser->documentTitle();
  setWindowTitle(title.isEmpty() ? QStringLiteral("Help") : TitleShowing(title));
}

}  // namespace talvix
