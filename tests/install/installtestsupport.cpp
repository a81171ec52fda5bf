// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/install/installtestsupport.h"

#include "install/installconfig.h"
#include "install/tform1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QProcess>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <sys/inotify.h>
#include <unistd.h>

#include "tests/support/patience.h"

namespace install {

// Stands in for the installer's surroundings so that a test can run it with nobody at the screen.
// One set of dialogs just stores what it is told, the other lets the real box open and clicks it
// from a timer while the call waits. StartInstaller loads the configuration first and gives the
// window pointers to the dialogs and the link, so the caller keeps both alive as long as the
// window. The fixture redirects the environment in its constructor, so it must exist before
// anything looks up the home folder.
Qt::CursorShape CurrentCursor() {
  const QCursor* cursor = QApplication::overrideCursor();
  return cursor ? cursor->shape() : Qt::ArrowCursor;
}

// The full stop added here becomes part of the recorded text: the message "Disk full" is stored as
// "Disk full.", and a test comparing errors has to expect that.
void FakeDialogs::ShowError(QWidget*, const QString& message) {
  Shown.append({MessageKind::Error, QString(), message + QLatin1Char('.'), CurrentCursor()});
}
void FakeDialogs::ShowPlain(QWidget*, const QString& caption, const QString& text) {
  Shown.append({MessageKind::Plain, caption, text, CurrentCursor()});
}
void FakeDialogs::ShowInformation(QWidget*, const QString& caption, const QString& text) {
  Shown.append({MessageKind::Information, caption, text, CurrentCursor()});
}
// The counter is read before it is raised, so Answer gets 0 for the first question. The question
// is recorded first, which lets the callback look at it as the last entry of Shown.
bool FakeDialogs::AskYesNo(QWidget*, const QString& text) {
  Shown.append({MessageKind::Question, QStringLiteral("Information"), text, CurrentCursor()});
  const int n = Questions++;
  return Answer ? Answer(n) : true;
}
QStringList FakeDialogs::Texts(MessageKind kind) const {
  QStringList out;
  for (const ShownMessage& m : Shown)
    if (m.Kind == kind) out.append(m.Text);
  return out;
}

// The answer is queued before the real box opens, because the call below returns only once the box
// is closed, and the event loop the box runs meanwhile is what fires the timer.
void AnsweredBoxes::ShowError(QWidget* parent, const QString& message) {
  AnswerNextBox();
  Real.ShowError(parent, message);
}
void AnsweredBoxes::ShowPlain(QWidget* parent, const QString& caption, const QString& text) {
  AnswerNextBox();
  Real.ShowPlain(parent, caption, text);
}
void AnsweredBoxes::ShowInformation(QWidget* parent, const QString& caption, const QString& text) {
  AnswerNextBox();
  Real.ShowInformation(parent, caption, text);
}
bool AnsweredBoxes::AskYesNo(QWidget* parent, const QString& text) {
  AnswerNextBox();
  return Real.AskYesNo(parent, text);
}
void AnsweredBoxes::AnswerNextBox() {
  // The application is the timer's context because this class is no QObject. The lambda holds a
  // bare `this`, so the object must live until a box has been answered.
  QTimer::singleShot(0, QApplication::instance(), [this] { Answer(); });
}
void AnsweredBoxes::Answer() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box || !box->isVisible() || box->buttons().isEmpty()) continue;
    // qt_msgbox_label is the object name Qt gives the label of the message text. If it is not
    // found, Markup is recorded as true, so a test expecting plain text fails instead of passing
    // unnoticed.
    const QLabel* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    // Recorded before the click, since the click closes the box and lets the waiting call go on.
    Shown.append({ShownCaption(*box), box->icon(), box->text(), !label || ShowsMarkup(*label), box->standardButtons()});
    box->buttons().first()->click();
    return;
  }
  // No box is up yet, so look again in 5 ms. Each queued answer ends with the first box it clicks.
  QTimer::singleShot(5, QApplication::instance(), [this] { Answer(); });
}

bool RecordingLink::Open() {
  ++Opens;
  Opened = OpenSucceeds;
  return Opened;
}
bool RecordingLink::Execute(const QString& command) {
  if (!Opened) return false;
  Commands.append(command);
  for (const QString& p : RefusePrefixes)
    if (command.startsWith(p)) return false;
  return true;
}
void RecordingLink::Close() {
  ++Closes;
  Opened = false;
}

InstallFixture::InstallFixture()
    : OldHome(qgetenv("HOME")), OldConfig(qgetenv("XDG_CONFIG_HOME")), OldData(qgetenv("XDG_DATA_HOME")) {
  QDir().mkpath(Source());
  QDir().mkpath(Home());
  qputenv("HOME", QFile::encodeName(Home()));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(Home() + QStringLiteral("/.config")));
  qputenv("XDG_DATA_HOME", QFile::encodeName(Home() + QStringLiteral("/.local/share")));
}

// Root is destroyed after this body, so the folder still exists when chmod runs and is writable by
// the time QTemporaryDir removes it.
InstallFixture::~InstallFixture() {
  qputenv("HOME", OldHome);
  qputenv("XDG_CONFIG_HOME", OldConfig);
  qputenv("XDG_DATA_HOME", OldData);
  // Read-only folders and files must not keep the temporary folder from being removed.
  QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+w"), Root.path()});
}

QString InstallFixture::Home() const { return Root.path() + QStringLiteral("/home"); }
QString InstallFixture::Source() const { return Root.path() + QStringLiteral("/disk"); }
QString InstallFixture::Path(const QString& relative) const { return Root.path() + QLatin1Char('/') + relative; }

void InstallFixture::WriteIni(const QByteArray& installSection) {
  WriteSourceFile(QStringLiteral("INSTALL.INI"), "[Install]\n" + installSection);
}

void InstallFixture::WriteSourceFile(const QString& name, const QByteArray& data) {
  QFile f(Source() + QLatin1Char('/') + name);
  // In a helper QVERIFY returns from the helper alone: the test is marked as failed, but its next
  // lines still run.
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(data);
}

void InstallFixture::ClearSource() {
  QDir dir(Source());
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
    if (name != QLatin1String("INSTALL.INI")) dir.remove(name);
}

std::unique_ptr<TForm1> InstallFixture::Start(InstallDialogs& dialogs, ProgramManagerLink& link) {
  return StartInstaller(Source() + QStringLiteral("/INSTALL.EXE"), dialogs, link);
}

std::unique_ptr<TForm1> StartInstaller(const QString& applicationFilePath, InstallDialogs& dialogs,
                                       ProgramManagerLink& link) {
  const std::optional<InstallSection> texts = LoadInstallConfig(applicationFilePath, dialogs);
  if (!texts) return nullptr;
  return std::make_unique<TForm1>(applicationFilePath, *texts, &dialogs, &link);
}

// mscompress puts its result beside the input with an underscore added, data.bin_ here. An empty
// array tells the caller that the input could not be written or that the tool did not end with 0.
QByteArray CompressSzdd(const QByteArray& data, char storedChar) {
  QTemporaryDir dir;
  const QString plain = dir.filePath(QStringLiteral("data.bin"));
  QFile f(plain);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(data);
  f.close();
  if (QProcess::execute(QStringLiteral("mscompress"), {plain}) != 0) return {};
  QByteArray packed = ReadAll(plain + QLatin1Char('_'));
  // An SZDD header is 14 bytes long and keeps the missing last letter of the file name at offset
  // 9; a shorter result is left as it is.
  if (packed.size() >= 14) packed[9] = storedChar;
  return packed;
}

QByteArray SampleData(int size, int seed) {
  QByteArray out;
  out.reserve(size);
  quint32 x = static_cast<quint32>(seed) * 2654435761u + 1u;
  while (out.size() < size) {
    x = x * 1103515245u + 12345u;
    // Words from a small vocabulary: compressible, never one repeated byte.
    static const char* const words[] = {"keno ", "spot ", "ball ", "draw ", "bonus ", "credit ", "\n"};
    // The index comes from the upper bits, as the low bits of such a generator repeat in short
    // cycles. The same size and seed give the same bytes.
    out.append(words[(x >> 16) % 7]);
  }
  out.truncate(size);
  return out;
}

QStringList Tree(const QString& dir) {
  QStringList out;
  QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) out.append(QDir(dir).relativeFilePath(it.next()));
  out.sort();
  return out;
}

bool ShowsMarkup(const QLabel& label) {
  return label.textFormat() == Qt::RichText || label.textFormat() == Qt::MarkdownText ||
         (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
}

QString ShownCaption(const QWidget& window) {
  return window.windowHandle() ? window.windowHandle()->title() : QStringLiteral("(no window)");
}

OpenWatch::OpenWatch(const QString& path) : Fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (Fd >= 0) Watch = ::inotify_add_watch(Fd, QFile::encodeName(path).constData(), IN_OPEN);
}
OpenWatch::~OpenWatch() {
  if (Fd >= 0) ::close(Fd);
}
// Reading takes the events out of the queue, so a hit is kept in Seen and later calls still report
// it. The descriptor does not block: with no event waiting, read fails at once.
bool OpenWatch::Opened() const {
  alignas(inotify_event) char buffer[4096];
  if (::read(Fd, buffer, sizeof buffer) > 0) Seen = true;
  return Seen;
}

namespace {
template <class T>
T* Named(const TForm1& form, const char* name) {
  T* control = form.findChild<T*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
  if (!control) qFatal("the installer window has no %s named %s", T::staticMetaObject.className(), name);
  return control;
}
}  // namespace

InstallerControls ControlsOf(const TForm1& form) {
  // Filled by position, so the order must be that of the members of InstallerControls; two labels
  // swapped here would still compile.
  return {Named<QLabel>(form, "Label1"),           Named<QLabel>(form, "Label2"),
          Named<QLabel>(form, "Label3"),           Named<QLabel>(form, "Panel1"),
          Named<QLineEdit>(form, "DirName"),       Named<QLineEdit>(form, "GroupTitle"),
          Named<QProgressBar>(form, "Gauge1"),     Named<QPushButton>(form, "BitBtn1"),
          Named<QPushButton>(form, "Createbutton")};
}

void PressInstall(TForm1& form) {
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form, PatienceMs));
  QTest::mouseClick(ControlsOf(form).Createbutton, Qt::LeftButton);
}

QString Validate(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("desktop-file-validate"), {path});
  p.waitForFinished();
  const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
  return p.exitCode() == 0 && !out.contains(QStringLiteral("error:")) ? QString() : out;
}

}  // namespace install
