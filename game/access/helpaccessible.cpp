// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/access/helpaccessible.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "common/access/leafinterface.h"
#include "game/access/readonlytable.h"
#include "game/windows/helpbrowser.h"

namespace talvix {

namespace {

class HelpPage;
class Part;

// The visual line of the document that holds position `pos`: its first position and the one after it (the
// block's separator included on a block's last line).
std::pair<int, int> LineAt(const QTextDocument& document, int pos) {
  const QTextBlock block = document.findBlock(pos);
  if (!block.isValid()) return {pos, pos};
  const QTextLayout* layout = block.layout();
  const QTextLine line = layout ? layout->lineForTextPosition(pos - block.position()) : QTextLine();
  const int blockEnd = block.position() + block.length();
  if (!line.isValid()) return {block.position(), blockEnd};
  const int start = block.position() + line.textStart();
  return {start, line.lineNumber() == layout->lineCount() - 1 ? blockEnd : start + line.textLength()};
}

// The document's characters from Start up to End as a text, each separator the document keeps between its
// blocks, cells and frames read as a line break.
class RangeText : public QAccessibleTextInterface {
 public:
  RangeText(const HelpPage& page, int start, int end) : Page(page), Start(start), End(end) {}

  virtual ~RangeText() = default;
  bool Holds(int pos) const { return pos >= Start && pos < Stop(); }
  int First() const { return Start; }

  void selection(int index, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
  void removeSelection(int index) override;
  void setSelection(int index, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                          int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                       int* endOffset) const override;
  int characterCount() const override { return Stop() - Start; }
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = offset;
    *endOffset = std::min(offset + 1, characterCount());
    return {};
  }

 protected:
  // The position after the range's last character.
  virtual int Stop() const { return End; }
  const HelpPage& Page;

 private:
  // The line at document position `pos`, cut to this range, as offsets into it.
  QString Line(int pos, int* startOffset, int* endOffset) const;
  int Start, End;
};

// The page's view: the document, its text with every separator a line break, and its parts.
class HelpPage final : public QAccessibleWidget, public RangeText {
 public:
  explicit HelpPage(HelpBrowser* browser);
  ~HelpPage() override { Forget(); }

  HelpBrowser& Browser() const { return *static_cast<HelpBrowser*>(widget()); }
  const QTextDocument& Document() const { return *Browser().document(); }
  const QString& Plain() const {
    Build();
    return PlainText;
  }
  // The document's rectangle `r` on the screen.
  QRect OnScreen(const QRectF& r) const;

  QAccessibleInterface* child(int index) const override;
  int childCount() const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;
  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = true;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                              : QAccessibleWidget::interface_cast(type);
  }
  using RangeText::text;

  // The part that holds the caret takes the focus, and hears the caret move in it.
  void FollowCaret();
  // The document has changed: its parts are made again when next asked for.
  void Forget();
  bool Focused(const Part* part) const { return part == Current && Browser().hasFocus(); }
  // The focus has come to the page: the part at the caret takes it again.
  void FocusIn() {
    Current = nullptr;
    FollowCaret();
  }

 protected:
  // Before the document's last separator, which ends every document.
  int Stop() const override { return std::max(0, Document().characterCount() - 1); }

 private:
  void Build() const;
  void Add(QTextFrame* frame, std::vector<QAccessibleInterface*>& into) const;
  // The part that holds the caret at `pos`, down to a table's cell.
  Part* PartAt(int pos) const;

  mutable bool Built = false;
  mutable QString PlainText;
  // Its children, and every part made (cells too), each registered so that its id stays valid while it lives.
  mutable std::vector<QAccessibleInterface*> Children;
  mutable std::vector<Part*> Caretable;
  mutable std::vector<QAccessible::Id> Ids;
  Part* Current = nullptr;
  std::unique_ptr<QObject> Watch;
};

class TablePart;

// A heading, a paragraph or a table's cell: its own range of the page's text.
class Part final : public common::LeafInterface, public RangeText, public QAccessibleTableCellInterface {
 public:
  Part(const HelpPage& page, QAccessibleInterface* parent, QAccessible::Role role, int start, int end, QRectF bounds)
      : RangeText(page, start, end), Parent(parent), Role(role), Bounds(bounds) {}
  // A cell of `table` at `row`, `column`, spanning `rows` and `columns`.
  void InTable(const TablePart* table, int row, int column, int rows, int columns, bool copy) {
    Copy = copy;
    Table = table;
    Row = row;
    Column = column;
    Rows = rows;
    Columns = columns;
  }

  bool isValid() const override { return Page.isValid(); }
  QWindow* window() const override { return Page.window(); }
  QAccessibleInterface* parent() const override { return Parent; }
  QString text(QAccessible::Text) const override { return {}; }
  QRect rect() const override { return Page.OnScreen(Bounds); }
  QAccessible::Role role() const override { return Role; }
  QAccessible::State state() const override {
    // Not focusable: the caret gives them the focus, the Tab key never does, and a screen reader would call
    // a focusable text that cannot be edited "read only" at every paragraph.
    QAccessible::State s;
    s.selectableText = true;
    s.multiLine = true;
    s.focused = Page.Focused(this);
    s.invisible = Copy;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::TableCellInterface && Table) return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
  }
  using RangeText::text;

  // QAccessibleTableCellInterface
  bool isSelected() const override { return false; }
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override;
  int columnIndex() const override { return Column; }
  int rowIndex() const override { return Row; }
  int columnExtent() const override { return Columns; }
  int rowExtent() const override { return Rows; }
  QAccessibleInterface* table() const override;

 private:
  QAccessibleInterface* Parent;
  QAccessible::Role Role;
  QRectF Bounds;
  const TablePart* Table = nullptr;
  int Row = 0, Column = 0, Rows = 1, Columns = 1;
  // An unseen copy of a cell that spans this row and column.
  bool Copy = false;
};

// Whether every character of `cell` is bold, as <th> sets them; an empty cell is neither header nor not.
enum class Kind { Empty, Header, Data };
Kind KindOf(const QTextTableCell& cell) {
  Kind kind = Kind::Empty;
  for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it)
    for (QTextBlock::iterator f = it.currentBlock().begin(); !f.atEnd(); ++f) {
      if (f.fragment().text().trimmed().isEmpty()) continue;
      if (f.fragment().charFormat().fontWeight() < QFont::Bold) return Kind::Data;
      kind = Kind::Header;
    }
  return kind;
}

// The words that head a row or a column of a table: its header cells' texts, for a screen reader that
// names one header object for each row and column.
class Head final : public common::LeafInterface {
 public:
  Head(QAccessibleInterface* table, QAccessible::Role role, QString words)
      : Table(table), Role(role), Words(std::move(words)) {}
  bool isValid() const override { return Table->isValid(); }
  QWindow* window() const override { return Table->window(); }
  QAccessibleInterface* parent() const override { return Table; }
  QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? Words : QString(); }
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return Role; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.readOnly = true;
    s.invisible = true;
    return s;
  }

 private:
  QAccessibleInterface* Table;
  QAccessible::Role Role;
  QString Words;
};

// A table of the page, its cells in rows. The rows at its top and the columns at its left that hold only
// header cells head the others: a column is headed by the texts of its header rows ("Spots picked 5"), a
// row by those of its header columns, each with the words that head that column ("Hits 3").
class TablePart final : public QAccessibleInterface, public ReadOnlyTable {
 public:
  TablePart(const HelpPage& page, QTextTable* table) : Page(page), Table(table) {}

  // Makes the cells and the heads, each registered by `ids`.
  void Build(std::vector<QAccessible::Id>& ids, std::vector<Part*>& caretable) {
    Rows = Table->rows();
    Columns = Table->columns();
    std::vector<Kind> kinds(static_cast<std::size_t>(Rows * Columns), Kind::Empty);
    At.assign(kinds.size(), nullptr);
    for (int r = 0; r < Rows; ++r)
      for (int c = 0; c < Columns; ++c) {
        const QTextTableCell cell = Table->cellAt(r, c);
        QRectF bounds;
        for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it)
          if (it.currentBlock().isValid())
            bounds |= Page.Document().documentLayout()->blockBoundingRect(it.currentBlock());
        // Every row and column finds a cell of its own; where a cell spans several, the others are its
        // unseen copies, which a screen reader reading a row passes over.
        const bool origin = cell.row() == r && cell.column() == c;
        auto* part = new Part(Page, this, QAccessible::Cell, cell.firstPosition(), cell.lastPosition() + 1, bounds);
        part->InTable(this, r, c, origin ? cell.rowSpan() : 1, origin ? cell.columnSpan() : 1, !origin);
        At[Index(r, c)] = part;
        ids.push_back(QAccessible::registerAccessibleInterface(part));
        if (origin) {
          Cells.push_back(part);
          caretable.push_back(part);
        }
        kinds[Index(r, c)] = origin ? KindOf(cell) : kinds[Index(cell.row(), cell.column())];
      }
    const auto heads = [&](int r, int c) { return kinds[Index(r, c)] != Kind::Data; };
    const auto any = [&](int r, int c) { return kinds[Index(r, c)] == Kind::Header; };
    for (HeaderRows = 0; HeaderRows < Rows - 1; ++HeaderRows) {
      bool all = true, some = false;
      for (int c = 0; c < Columns; ++c) all = all && heads(HeaderRows, c), some = some || any(HeaderRows, c);
      if (!all || !some) break;
    }
    for (HeaderColumns = 0; HeaderColumns < Columns - 1; ++HeaderColumns) {
      bool all = true, some = false;
      for (int r = HeaderRows; r < Rows; ++r)
        all = all && heads(r, HeaderColumns), some = some || any(r, HeaderColumns);
      if (!all || !some) break;
    }
    const auto words = [&](auto&& cellAtIndex, int count) {
      QStringList found;
      const Part* last = nullptr;
      for (int i = 0; i < count; ++i) {
        const Part* cell = cellAtIndex(i);
        const QString text = cell->text(0, cell->characterCount()).simplified();
        if (!text.isEmpty() && !(last && last->First() == cell->First())) found << text;
        last = cell;
      }
      return found.join(QLatin1Char(' '));
    };
    const auto add = [&](std::vector<Head*>& into, QAccessible::Role role, const QString& text) {
      auto* head = new Head(this, role, text);
      into.push_back(head);
      ids.push_back(QAccessible::registerAccessibleInterface(head));
    };
    if (HeaderRows > 0)
      for (int c = 0; c < Columns; ++c)
        add(ColumnHeads, QAccessible::ColumnHeader, words([&](int r) { return At[Index(r, c)]; }, HeaderRows));
    if (HeaderColumns > 0)
      for (int r = 0; r < Rows; ++r) {
        QStringList parts;
        for (int c = 0; c < HeaderColumns; ++c) {
          const Part* cell = At[Index(r, c)];
          const QString text = cell->text(0, cell->characterCount()).simplified();
          if (text.isEmpty()) continue;
          const QString label =
              HeaderRows > 0 ? ColumnHeads[static_cast<std::size_t>(c)]->text(QAccessible::Name) : QString();
          parts << (label.isEmpty() ? text : label + QLatin1Char(' ') + text);
        }
        add(RowHeads, QAccessible::RowHeader, parts.join(QLatin1Char(' ')));
      }
  }

  // The head of column `column` for a cell at `row` of it: none for a cell of the header columns below the
  // header rows, which heads its row itself. A header row's cells name the column's head too: that is
  // where a screen reader asks for it.
  QList<QAccessibleInterface*> ColumnHead(int row, int column) const {
    if (ColumnHeads.empty() || (row >= HeaderRows && column < HeaderColumns)) return {};
    return {ColumnHeads[static_cast<std::size_t>(column)]};
  }
  QList<QAccessibleInterface*> RowHead(int row, int column) const {
    if (RowHeads.empty() || (column >= HeaderColumns && row < HeaderRows)) return {};
    return {RowHeads[static_cast<std::size_t>(row)]};
  }

  bool isValid() const override { return Page.isValid() && Table; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return Page.window(); }
  QAccessibleInterface* parent() const override { return const_cast<HelpPage*>(&Page); }
  QAccessibleInterface* child(int index) const override {
    return index >= 0 && index < static_cast<int>(Cells.size()) ? Cells[static_cast<std::size_t>(index)] : nullptr;
  }
  int childCount() const override { return static_cast<int>(Cells.size()); }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto it = std::find(Cells.begin(), Cells.end(), child);
    return it == Cells.end() ? -1 : static_cast<int>(it - Cells.begin());
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (Part* cell : Cells)
      if (cell->rect().contains(x, y)) return cell;
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    for (Part* cell : Cells)
      if (Page.Focused(cell)) return cell;
    return nullptr;
  }
  QString text(QAccessible::Text) const override { return {}; }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    return Table ? Page.OnScreen(Page.Document().documentLayout()->frameBoundingRect(Table)) : QRect();
  }
  QAccessible::Role role() const override { return QAccessible::Table; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.readOnly = true;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
  }

  // QAccessibleTableInterface
  QAccessibleInterface* cellAt(int row, int column) const override {
    return row >= 0 && row < Rows && column >= 0 && column < Columns ? At[Index(row, column)] : nullptr;
  }
  QString columnDescription(int column) const override {
    return column >= 0 && column < static_cast<int>(ColumnHeads.size())
               ? ColumnHeads[static_cast<std::size_t>(column)]->text(QAccessible::Name)
               : QString();
  }
  int columnCount() const override { return Columns; }
  QString rowDescription(int row) const override {
    return row >= 0 && row < static_cast<int>(RowHeads.size())
               ? RowHeads[static_cast<std::size_t>(row)]->text(QAccessible::Name)
               : QString();
  }
  int rowCount() const override { return Rows; }

 private:
  std::size_t Index(int row, int column) const { return static_cast<std::size_t>(row * Columns + column); }

  const HelpPage& Page;
  QPointer<QTextTable> Table;
  int Rows = 0, Columns = 0;
  // The cells as the table's children, and the cell (or unseen copy) at each row and column.
  std::vector<Part*> Cells;
  std::vector<Part*> At;
  std::vector<Head*> ColumnHeads, RowHeads;
  int HeaderRows = 0, HeaderColumns = 0;
};

QList<QAccessibleInterface*> Part::columnHeaderCells() const {
  return Table ? Table->ColumnHead(Row, Column) : QList<QAccessibleInterface*>();
}
QList<QAccessibleInterface*> Part::rowHeaderCells() const {
  return Table ? Table->RowHead(Row, Column) : QList<QAccessibleInterface*>();
}
QAccessibleInterface* Part::table() const { return const_cast<TablePart*>(Table); }

// Hands the browser's changes to the page's interface.
class Watcher final : public QObject {
 public:
  explicit Watcher(HelpPage& page) : Page(page) {}
  bool eventFilter(QObject*, QEvent* event) override {
    // After the widget's own focus event, which names the page.
    if (event->type() == QEvent::FocusIn)
      QMetaObject::invokeMethod(
          this, [this] { Page.FocusIn(); }, Qt::QueuedConnection);
    return false;
  }
  HelpPage& Page;
};

HelpPage::HelpPage(HelpBrowser* browser)
    : QAccessibleWidget(browser, QAccessible::Document),
      RangeText(*this, 0, 0),
      Watch(std::make_unique<Watcher>(*this)) {
  QObject::connect(browser->document(), &QTextDocument::contentsChanged, Watch.get(), [this] { Forget(); });
  QObject::connect(browser, &QTextEdit::cursorPositionChanged, Watch.get(), [this] { FollowCaret(); });
  browser->installEventFilter(Watch.get());
}

QRect HelpPage::OnScreen(const QRectF& r) const {
  const HelpBrowser& b = Browser();
  const QPoint scrolled(b.horizontalScrollBar()->value(), b.verticalScrollBar()->value());
  const QRect local = r.toAlignedRect().translated(-scrolled);
  return QRect(b.viewport()->mapToGlobal(local.topLeft()), local.size());
}

void HelpPage::Forget() {
  for (QAccessible::Id id : Ids) QAccessible::deleteAccessibleInterface(id);
  Ids.clear();
  Children.clear();
  Caretable.clear();
  Current = nullptr;
  Built = false;
}

void HelpPage::Build() const {
  if (Built) return;
  Built = true;
  const QTextDocument& document = Document();
  const int count = document.characterCount();
  PlainText.resize(count);
  for (int i = 0; i < count; ++i) {
    const QChar c = document.characterAt(i);
    const bool separator =
        c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QChar(0xfdd0) || c == QChar(0xfdd1);
    PlainText[i] = separator ? QLatin1Char('\n') : c;
  }
  Add(document.rootFrame(), Children);
}

void HelpPage::Add(QTextFrame* frame, std::vector<QAccessibleInterface*>& into) const {
  for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
    if (QTextFrame* inner = it.currentFrame()) {
      if (auto* table = qobject_cast<QTextTable*>(inner)) {
        auto* part = new TablePart(*this, table);
        Ids.push_back(QAccessible::registerAccessibleInterface(part));
        part->Build(Ids, Caretable);
        into.push_back(part);
      } else {
        Add(inner, into);
      }
      continue;
    }
    const QTextBlock block = it.currentBlock();
    if (!block.isValid() || block.text().trimmed().isEmpty()) continue;
    const QAccessible::Role role =
        block.blockFormat().headingLevel() > 0 ? QAccessible::Heading : QAccessible::Paragraph;
    // A block's range holds its line break, but for the last block, which ends where the page ends.
    auto* part = new Part(*this, const_cast<HelpPage*>(this), role, block.position(),
                          std::min(block.position() + block.length(), Stop()),
                          Document().documentLayout()->blockBoundingRect(block));
    Ids.push_back(QAccessible::registerAccessibleInterface(part));
    Caretable.push_back(part);
    into.push_back(part);
  }
}

Part* HelpPage::PartAt(int pos) const {
  Build();
  for (Part* part : Caretable)
    if (part->Holds(pos)) return part;
  return nullptr;
}

void HelpPage::FollowCaret() {
  if (!QAccessible::isActive() || !Browser().hasFocus()) return;
  const int pos = Browser().textCursor().position();
  Part* part = PartAt(pos);
  if (!part) return;
  if (part != Current) {
    Current = part;
    QAccessibleEvent focus(part, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
  }
  QAccessibleTextCursorEvent moved(part, pos - part->First());
  QAccessible::updateAccessibility(&moved);
}

QAccessibleInterface* HelpPage::child(int index) const {
  Build();
  return index >= 0 && index < static_cast<int>(Children.size()) ? Children[static_cast<std::size_t>(index)] : nullptr;
}

int HelpPage::childCount() const {
  Build();
  return static_cast<int>(Children.size());
}

int HelpPage::indexOfChild(const QAccessibleInterface* child) const {
  Build();
  const auto it = std::find(Children.begin(), Children.end(), child);
  return it == Children.end() ? -1 : static_cast<int>(it - Children.begin());
}

QAccessibleInterface* HelpPage::childAt(int x, int y) const {
  Build();
  for (QAccessibleInterface* c : Children)
    if (c->rect().contains(x, y)) return c->childAt(x, y) ? c->childAt(x, y) : c;
  return nullptr;
}

QAccessibleInterface* HelpPage::focusChild() const {
  if (!Browser().hasFocus() || !Current) return nullptr;
  QAccessibleInterface* parent = Current->parent();
  return parent == this ? static_cast<QAccessibleInterface*>(Current) : parent;
}

QString HelpPage::text(QAccessible::Text t) const {
  if (t == QAccessible::Name) return Document().metaInformation(QTextDocument::DocumentTitle);
  return QAccessibleWidget::text(t);
}

// ---- the text of a range ----

QString RangeText::text(int startOffset, int endOffset) const {
  const int from = std::clamp(startOffset, 0, characterCount());
  const int to = std::clamp(endOffset, from, characterCount());
  return Page.Plain().mid(Start + from, to - from);
}

QString RangeText::Line(int pos, int* startOffset, int* endOffset) const {
  auto [from, to] = LineAt(Page.Document(), pos);
  from = std::max(from, Start) - Start;
  to = std::min(to, Stop()) - Start;
  if (to <= from) {
    *startOffset = *endOffset = -1;
    return {};
  }
  *startOffset = from;
  *endOffset = to;
  return text(from, to);
}

QString RangeText::textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                int* endOffset) const {
  if (boundary != QAccessible::LineBoundary)
    return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
  return Line(Start + std::clamp(offset, 0, std::max(0, characterCount() - 1)), startOffset, endOffset);
}

QString RangeText::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                    int* endOffset) const {
  if (boundary != QAccessible::LineBoundary)
    return QAccessibleTextInterface::textBeforeOffset(offset, boundary, startOffset, endOffset);
  const int lineStart = LineAt(Page.Document(), Start + std::clamp(offset, 0, characterCount())).first;
  if (lineStart <= Start) {
    *startOffset = *endOffset = -1;
    return {};
  }
  return Line(lineStart - 1, startOffset, endOffset);
}

QString RangeText::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                   int* endOffset) const {
  if (boundary != QAccessible::LineBoundary)
    return QAccessibleTextInterface::textAfterOffset(offset, boundary, startOffset, endOffset);
  const int lineEnd = LineAt(Page.Document(), Start + std::clamp(offset, 0, characterCount())).second;
  if (lineEnd >= Stop()) {
    *startOffset = *endOffset = -1;
    return {};
  }
  return Line(lineEnd, startOffset, endOffset);
}

void RangeText::selection(int index, int* startOffset, int* endOffset) const {
  const QTextCursor cursor = Page.Browser().textCursor();
  if (index != 0 || selectionCount() == 0) {
    *startOffset = *endOffset = 0;
    return;
  }
  *startOffset = std::max(cursor.selectionStart(), Start) - Start;
  *endOffset = std::min(cursor.selectionEnd(), Stop()) - Start;
}

int RangeText::selectionCount() const {
  const QTextCursor cursor = Page.Browser().textCursor();
  return cursor.hasSelection() && cursor.selectionStart() < Stop() && cursor.selectionEnd() > Start ? 1 : 0;
}

void RangeText::removeSelection(int index) {
  if (index != 0) return;
  QTextCursor cursor = Page.Browser().textCursor();
  cursor.clearSelection();
  Page.Browser().setTextCursor(cursor);
}

void RangeText::setSelection(int index, int startOffset, int endOffset) {
  if (index != 0) return;
  QTextCursor cursor = Page.Browser().textCursor();
  cursor.setPosition(Start + std::clamp(startOffset, 0, characterCount()));
  cursor.setPosition(Start + std::clamp(endOffset, 0, characterCount()), QTextCursor::KeepAnchor);
  Page.Browser().setTextCursor(cursor);
}

int RangeText::cursorPosition() const {
  return std::clamp(Page.Browser().textCursor().position() - Start, 0, characterCount());
}

void RangeText::setCursorPosition(int position) {
  QTextCursor cursor = Page.Browser().textCursor();
  cursor.setPosition(Start + std::clamp(position, 0, characterCount()));
  Page.Browser().setTextCursor(cursor);
}

QRect RangeText::characterRect(int offset) const {
  if (offset < 0 || offset >= characterCount()) return {};
  const HelpBrowser& b = Page.Browser();
  QTextCursor at(b.document());
  at.setPosition(Start + offset);
  const QRect here = b.cursorRect(at);
  at.setPosition(Start + offset + 1);
  const QRect next = b.cursorRect(at);
  const int width = next.top() == here.top() && next.left() > here.left() ? next.left() - here.left()
                                                                          : b.fontMetrics().averageCharWidth();
  return QRect(b.viewport()->mapToGlobal(here.topLeft()), QSize(width, here.height()));
}

int RangeText::offsetAtPoint(const QPoint& point) const {
  const HelpBrowser& b = Page.Browser();
  const QPoint local = b.viewport()->mapFromGlobal(point);
  if (!b.viewport()->rect().contains(local)) return -1;
  const int pos = b.cursorForPosition(local).position();
  return Holds(pos) ? pos - Start : -1;
}

void RangeText::scrollToSubstring(int startIndex, int) {
  HelpBrowser& b = Page.Browser();
  QTextCursor at(b.document());
  at.setPosition(Start + std::clamp(startIndex, 0, characterCount()));
  const QRect shown = b.cursorRect(at);
  if (!b.viewport()->rect().contains(shown))
    b.verticalScrollBar()->setValue(b.verticalScrollBar()->value() + shown.top());
}

}  // namespace

QAccessibleInterface* HelpAccessible(const QString& key, QObject* object) {
  if (key == QLatin1String("talvix::HelpBrowser")) return new HelpPage(static_cast<HelpBrowser*>(object));
  return nullptr;
}

}  // namespace talvix
