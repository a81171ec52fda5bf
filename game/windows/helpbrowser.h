// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help viewer's page view: every file a page names (the page itself, its pictures and style sheets)
// comes through the loader it is given, never from the file system by itself. While the keyboard has
// brought the focus to it, the page carries the focus ring along its edge.

#include <QTextBrowser>
#include <functional>

namespace talvix {

class HelpBrowser final : public QTextBrowser {
  Q_OBJECT
 public:
  using QTextBrowser::QTextBrowser;

  // `load` gives the bytes of a file by its address, an empty array for one that is not shown.
  void SetLoader(std::function<QByteArray(const QUrl&)> load) { Load = std::move(load); }

  // Never a null answer: on one, the document would read the file by itself.
  QVariant loadResource(int, const QUrl& name) override { return Load ? Load(source().resolved(name)) : QByteArray(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  std::function<QByteArray(const QUrl&)> Load;
};

}  // namespace talvix
