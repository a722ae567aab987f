// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QHash>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <functional>

#include "catalogue/cell_sink.h"

namespace qalt {

// A grid of text cells whose first rows and columns can be fixed (drawn as headers, never
// selected or edited), over a Qt item view, with an in-place editor that takes edit masks.
// Sheets are rendered into it cell by cell. Its events are plain callbacks, set by the window
// that owns it:
class StringGrid : public QTableWidget, public CellSink {
  Q_OBJECT

 public:
  // A cell was selected, by mouse or keyboard.
  std::function<void(int col, int row)> OnSelectCell;
  // The mask for the editor about to open on a cell, in the form "0-0-0" ("0" a required
  // digit, anything else a literal); empty for none.
  std::function<QString(int col, int row)> OnGetEditMask;
  // Every character typed in the grid or its editor, before the grid handles it. Returning
  // false drops the key.
  std::function<bool(QChar key)> OnKeyPress;
  // The user confirmed the entry with Enter: its row and the editor's text, after the cell has
  // taken it. An editor closed any other way (Escape, a click elsewhere, DropEntry) delivers
  // nothing and leaves the cell as it was: an entry counts only when the user confirmed it.
  std::function<void(int row, const QString& text)> OnEntryConfirmed;
  // An editor opened on a cell, and later closed however it closed: one entry begins and ends.
  std::function<void(int col, int row)> OnEntryStarted;
  std::function<void()> OnEntryEnded;
  // The user changed the editor's text by any means: typing, deleting, pasting.
  std::function<void()> OnEntryEdited;

  explicit StringGrid(QWidget* parent = nullptr);

  void SetColCount(int count) override { setColumnCount(count); }
  void SetRowCount(int count) override { setRowCount(count); }
  void SetFixedCols(int count) override;
  void SetFixedRows(int count) override;
  void SetColWidth(int col, int width) override { setColumnWidth(col, width); }
  void SetCell(int col, int row, const std::string& text) override;

  // Widens every column whose widest text needs more than its width in the grid's font: the
  // widths a fill sets suit a small font, not a larger one, a scaled screen's or a fallback font
  // for Chinese characters. Never narrows one.
  void WidenColumnsToTexts();

  QString Cell(int col, int row) const;
  int FixedCols() const { return fixedCols_; }
  int FixedRows() const { return fixedRows_; }

  // Whether the selected cell opens an editor; off drops an entry that is open. On a cell the
  // grid was drawn anew under, only Enter, F2 or a double click opens it, not a typed character,
  // which may have been meant for the row the cell showed before; once the user clicks the cell
  // or opens its editor, typing opens it again.
  bool Editing() const { return editTriggers() != QAbstractItemView::NoEditTriggers; }
  void SetEditing(bool editing);
  // Closes an open editor without delivering its text; the cell keeps what it showed.
  void DropEntry();
  bool EntryOpen() const { return state() == QAbstractItemView::EditingState; }
  // Runs OnSelectCell for the current cell after the grid was filled anew: the cell may be the
  // same while what it shows is not. A current cell whose row no longer shows what it showed
  // when it was chosen (its first column's text: another sheet's row) is forgotten instead.
  void SelectCurrentCellAgain();
  // No cell is current or selected, and no editor is open or opens, until the user chooses a
  // cell again.
  void ForgetCurrentCell();
  // The current cell was carried over a fill and not chosen since.
  bool CarriedOver() const { return carriedOver_; }

  // Makes a cell stand out, with a note on hovering; an empty note takes the mark away.
  // How a noted cell stands out: a warning (amber) or a reminder (pale blue).
  enum class NoteKind { Warning, Reminder };
  void SetCellNote(int col, int row, const QString& note, NoteKind kind = NoteKind::Warning);
  bool HasCellNote(int col, int row) const;

  // The mask as Qt's line edit takes it: a required digit is "9" there.
  static QString ToQtInputMask(const QString& mask);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Typed digits never move the selection to a cell that starts with them: in a grid of numbers
  // that jump only surprises, most of all while no editor may open.
  void keyboardSearch(const QString&) override {}

 private:
  friend class CellEditorDelegate;
  bool IsFixed(int col, int row) const { return col < fixedCols_ || row < fixedRows_; }
  void StyleCell(QTableWidgetItem* cell, bool fixed) const;
  // Styles every cell again after the fixed rows or columns changed.
  void RestyleCells();
  // Runs OnKeyPress for a typed character; true when the key may go on. Editing keys without
  // a character of their own (Delete, arrows, Home, Ctrl+V) are not the filter's business.
  bool FilterKey(const QKeyEvent* event);
  void EndEntry();
  // The width a cell's text needs as the delegate draws it. Remembered by text: the monitor
  // fills its grid five times a second with mostly the same texts, and laying out a text is what
  // costs; forgotten when the font or the style changes.
  int NeededWidth(const QStyleOptionViewItem& option, const QModelIndex& cell);
  // The user chose the current cell again (a click on it, its editor opened): typing opens it.
  void CellChosen();

  int fixedCols_ = 0;
  int fixedRows_ = 0;
  // The cell of the open editor, which DropEntry closes even when the current cell moved.
  QPersistentModelIndex entryCell_;
  // The current cell was carried over a new fill and not chosen since.
  bool carriedOver_ = false;
  // The first column's text of the current cell's row when the cell was chosen.
  QString chosenRowName_;
  QHash<QString, int> neededWidths_;
};

// The in-place editor of a StringGrid: a line edit with the cell's mask, which hands every key
// to the grid's filter and closes on Enter whether or not every mask position is filled.
class CellEditorDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit CellEditorDelegate(StringGrid& grid);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  // Does nothing: only Enter puts the editor's text in the cell (eventFilter), so that a close
  // of the editor any other way leaves the cell alone.
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* editor, QEvent* event) override;

 private:
  StringGrid& grid_;
};

}  // namespace qalt
