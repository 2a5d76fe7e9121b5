// The table editor's main window: the grid in a splitter beside a panel that
// shows the current cell's whole text, a menu, and a status bar with the
// current cell and the table's size. It opens CSV and TSV files (large ones
// behind a progress dialog that keeps the window alive, the status bar
// counting the rows as they come), edits them in the grid and saves them
// back; a file is only ever replaced by a complete new one. An SQLite file
// opens as one of its tables, read as the grid shows it and written as it is
// edited (Save As writes a CSV copy).
#pragma once

#include <QMainWindow>
#include <QMessageBox>

#include <functional>
#include <memory>

#include "TableDatabase.h"
#include "TableDocument.h"

class QLabel;
class QPlainTextEdit;
class SmartGridWidget;

class TTableEditor : public QMainWindow {
  Q_OBJECT

public:
  explicit TTableEditor(QWidget* Parent = nullptr);
  ~TTableEditor() override;

  // Opens Path in place of the current table (no question asked); false
  // when it could not be read (a message says why) or the user cancelled.
  bool OpenFile(const QString& Path);
  // Writes the table to Path; false, with a message, when that failed. The
  // file at Path is replaced only once the whole new file is written.
  bool SaveFile(const QString& Path);

  SmartGridWidget* Table() const { return FTable; }
  const QString& FileName() const { return FFileName; }

  // How the window tells the user of a failure, and asks what to do with
  // unsaved changes (Save, Discard or Cancel): message boxes, unless a test
  // puts its own in.
  std::function<void(const QString& Text)> Report;
  std::function<QMessageBox::StandardButton(const QString& Text)> AskToSave;
  // Which table of a database of several to show; empty: none (cancelled).
  std::function<QString(const QStringList& Tables)> ChooseTable;
  // How long a load runs before its progress dialog shows, and between the
  // status bar's counts of the rows read so far.
  int ProgressDelayMs = 400;
  int StatusIntervalMs = 100;

protected:
  void closeEvent(QCloseEvent* E) override;

private:
  void BuildMenus();
  void NewTable();
  void Open();
  bool Save();
  bool SaveAs();
  bool MaybeSave();
  bool OpenDatabase(const QString& Path);
  void CloseDatabase();
  void AlignNumbers();
  bool LoadRows(TTableDocument& Document, const QString& Name);
  bool Widen(int Cols);
  void ShowTable(std::unique_ptr<TTableDocument> Document, const QString& FileName);
  void ShowOpened(const QString& FileName);
  void ShowShape();
  void ReportDatabaseError(int Row, int Column, const QString& Message);
  void ShowCurrentCell(int Col, int Row);
  void ShowCellText(int Col, int Row, const QString& Text);
  QString ColumnLabel(int Col) const;
  void UpdateTitle();
  void MarkModified();

  SmartGridWidget* FTable;
  QPlainTextEdit* FCellText;
  QLabel* FCellName;
  QLabel* FPosition;
  QLabel* FShape;
  std::unique_ptr<TTableDocument> FDocument;  // a CSV or TSV file's, or
  std::unique_ptr<TTableDatabase> FDatabase;  // an SQLite file's
  QString FFileName;
  QStringList FDatabaseErrors;  // told since the event loop last ran
};
