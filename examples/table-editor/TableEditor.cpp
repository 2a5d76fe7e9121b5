// The table editor's window: menus, opening with progress, saving through a
// new file, and keeping the status bar and the cell panel on the current cell.
#include "TableEditor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QSaveFile>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include <SmartGrid/SmartGridVersion.h>
#include <SmartGrid/SmartGridWidget.h>

namespace {

// Larger files are refused rather than read into memory.
constexpr qint64 MaxFileBytes = qint64(1) << 30;
// The load loop updates the dialog and looks at its Cancel button once per this many rows, so a
// larger step makes cancelling slower to answer.
constexpr int RowsPerStep = 20000;
constexpr int ProgressSteps = 1000;
constexpr int NewTableCols = 3;

// Spreadsheet column names: A .. Z, AA, AB, ...
std::string ColumnName(int Index) {
  std::string Name;
  // Digits run from 1 to 26 with no zero, hence the N - 1 in both places. Index 27 starts with N =
  // 28: 27 % 26 = 1 puts down B, N becomes 27 / 26 = 1, which puts A in front and ends the loop
  // with AB.
  for (int N = Index + 1; N > 0; N = (N - 1) / 26) Name.insert(Name.begin(), char('A' + (N - 1) % 26));
  return Name;
}

// The length is passed along, so a zero byte inside a cell does not end the text. Bytes that are
// not UTF-8 come out as U+FFFD, so the result is for showing, not for writing back.
QString Utf8(const std::string& S) { return QString::fromUtf8(S.data(), qsizetype(S.size())); }

QString SeparatorName(char Separator) {
  return Separator == '\t' ? TTableEditor::tr("tab-separated") : TTableEditor::tr("comma-separated");
}

// "3 rows, 2 columns, comma-separated", or "..., SQLite table orders".
QString ShapeText(int Rows, int Cols, const QString& Kind) {
  return TTableEditor::tr("%1 %2, %3 %4, %5")
      .arg(Rows)
      .arg(Rows == 1 ? TTableEditor::tr("row") : TTableEditor::tr("rows"))
      .arg(Cols)
      .arg(Cols == 1 ? TTableEditor::tr("column") : TTableEditor::tr("columns"))
      .arg(Kind);
}

}  // namespace

TTableEditor::TTableEditor(QWidget* Parent) : QMainWindow(Parent) {
  Report = [this](const QString& Text) { QMessageBox::warning(this, tr("Table Editor"), Text); };
  AskToSave = [this](const QString& Text) {
    return QMessageBox::question(this, tr("Table Editor"), Text,
                                 QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  };
  ChooseTable = [this](const QStringList& Tables) {
    bool Ok = false;
    const QString Table = QInputDialog::getItem(this, tr("Open a table"), tr("Table:"), Tables, 0, false, &Ok);
    return Ok ? Table : QString();
  };

  auto* Splitter = new QSplitter;
  FTable = new SmartGridWidget;
  Splitter->addWidget(FTable);
  auto* Panel = new QWidget;
  auto* PanelLayout = new QVBoxLayout(Panel);
  FCellName = new QLabel;
  FCellText = new QPlainTextEdit;
  FCellText->setReadOnly(true);
  PanelLayout->addWidget(FCellName);
  PanelLayout->addWidget(FCellText);
  Splitter->addWidget(Panel);
  Splitter->setStretchFactor(0, 3);
  Splitter->setStretchFactor(1, 1);
  setCentralWidget(Splitter);

  FPosition = new QLabel;
  FPosition->setObjectName("position");
  FShape = new QLabel;
  FShape->setObjectName("shape");
  statusBar()->addWidget(FPosition);
  statusBar()->addPermanentWidget(FShape);

  TvxSmartGrid* Grid = FTable->grid();
  Grid->SetGutterKind(gkNumber);
  Grid->SetDefColWidth(100);
  Grid->SetAutoAddRow(true);
  connect(FTable, &SmartGridWidget::currentCellChanged, this,
          [this](int Row, int Column) { ShowCurrentCell(Column, Row); });
  // A database's edits are in its file already: nothing is left to save.
  connect(FTable, &SmartGridWidget::cellChanged, this, [this](int Row, int Column) {
    if (FDocument) MarkModified();
    if (Row == FTable->currentRow() && Column == FTable->currentColumn())
      ShowCellText(Column, Row, FTable->text(Row, Column));
  });
  connect(FTable, &SmartGridWidget::rowInserted, this, [this](int Row) {
    if (FDocument) {
      FDocument->RowInserted(Row);
      MarkModified();
    }
    ShowShape();
  });
  connect(FTable, &SmartGridWidget::rowDeleted, this, [this](int Row) {
    if (FDocument) {
      FDocument->RowDeleted(Row);
      MarkModified();
    }
    ShowShape();
  });
  connect(FTable, &SmartGridWidget::sourceError, this, &TTableEditor::ReportDatabaseError);

  BuildMenus();
  NewTable();
  resize(900, 560);
}

TTableEditor::~TTableEditor() = default;

void TTableEditor::BuildMenus() {
  QMenu* File = menuBar()->addMenu(tr("&File"));
  File->addAction(tr("&New"), QKeySequence::New, this, [this] {
    if (MaybeSave()) NewTable();
  });
  File->addAction(tr("&Open..."), QKeySequence::Open, this, &TTableEditor::Open);
  File->addAction(tr("&Save"), QKeySequence::Save, this, &TTableEditor::Save);
  File->addAction(tr("Save &As..."), QKeySequence::SaveAs, this, &TTableEditor::SaveAs);
  File->addSeparator();
  // Closing goes through closeEvent, so quitting asks about unsaved changes just as the window's
  // close button does.
  File->addAction(tr("&Quit"), QKeySequence::Quit, this, &QWidget::close);

  // With the grid focused its own keys do these; the menu does them from anywhere.
  QMenu* Edit = menuBar()->addMenu(tr("&Edit"));
  Edit->addAction(tr("Cu&t"), QKeySequence::Cut, this, [this] { FTable->grid()->CutToClipboard(); });
  Edit->addAction(tr("&Copy"), QKeySequence::Copy, this, [this] { FTable->grid()->CopyToClipboard(); });
  Edit->addAction(tr("&Paste"), QKeySequence::Paste, this, [this] { FTable->grid()->PasteFromClipboard(); });

  QMenu* Help = menuBar()->addMenu(tr("&Help"));
  Help->addAction(tr("&About"), this, [this] {
    QMessageBox::about(this, tr("About Table Editor"),
                       tr("Table Editor, an example of Smart Grid %1.\n\n"
                          "Enter moves down, Insert adds a row, Ctrl+Delete removes one, "
                          "Down on the last row appends one; a click on the current cell edits it.")
                           .arg(SMARTGRID_VERSION));
  });
}

void TTableEditor::NewTable() {
  CloseDatabase();
  TvxSmartGrid* Grid = FTable->grid();
  Grid->SetRowCount(0);
  Grid->SetColCount(0);
  Grid->SetColCount(NewTableCols);
  ShowTable(std::make_unique<TTableDocument>(',', NewTableCols, 1), QString());
}

bool TTableEditor::OpenFile(const QString& Path) {
  if (TTableDatabase::IsDatabaseFile(Path)) return OpenDatabase(Path);
  const QString Name = QFileInfo(Path).fileName();
  QFile File(Path);
  if (!File.open(QIODevice::ReadOnly)) {
    Report(tr("Cannot open %1:\n%2").arg(Path, File.errorString()));
    return false;
  }
  if (File.size() > MaxFileBytes) {
    Report(tr("%1 is %2 MB; the editor opens files of up to 1024 MB.").arg(Name).arg(File.size() >> 20));
    return false;
  }
  // Read block by block as the rows are taken: the file's bytes are never all in memory.
  auto Document = std::make_unique<TTableDocument>(
      [&File](char* Into, std::int64_t Max) { return std::int64_t(File.read(Into, Max)); }, File.size(),
      SeparatorForFileName(Path.toStdString()));
  if (!LoadRows(*Document, Name)) {
    NewTable();
    return false;
  }
  if (Document->ReadFailed()) {
    Report(tr("Cannot read %1:\n%2").arg(Path, File.errorString()));
    NewTable();
    return false;
  }
  const bool Utf8Ok = Document->ValidUtf8();
  ShowTable(std::move(Document), Path);
  if (!Utf8Ok)
    Report(tr("%1 holds bytes that are not UTF-8. They are shown as \xEF\xBF\xBD and kept as they are: "
              "saving writes them back unchanged.")
               .arg(Name));
  return true;
}

// Shows a table of the database in Path (the user picks one when it has
// several). The table shown before goes only once the new one is open.
bool TTableEditor::OpenDatabase(const QString& Path) {
  const QString Name = QFileInfo(Path).fileName();
  auto Database = std::make_unique<TTableDatabase>(Path);
  if (!Database->IsOpen()) {
    Report(tr("Cannot open %1:\n%2").arg(Path, Database->Error()));
    return false;
  }
  const QStringList Tables = Database->Tables();
  if (Tables.isEmpty()) {
    Report(tr("%1 holds no table.").arg(Name));
    return false;
  }
  const QString Table = Tables.size() == 1 ? Tables.front() : ChooseTable(Tables);
  if (Table.isEmpty()) return false;
  if (!Database->SetTable(Table)) {
    Report(tr("Cannot open the table %1 of %2:\n%3").arg(Table, Name, Database->Error()));
    return false;
  }
  CloseDatabase();
  FDocument.reset();
  FDatabase = std::move(Database);
  FTable->grid()->SetSource(FDatabase->Source());
  AlignNumbers();
  ShowOpened(Path);
  return true;
}

// Numbers line up on the right, as a spreadsheet shows them. The next file's
// table starts from new columns.
void TTableEditor::AlignNumbers() {
  TvxSmartGrid* Grid = FTable->grid();
  const SqlTableSource& Table = FDatabase->Source()->table();
  Grid->Columns().BeginUpdate();
  for (int C = 0; C < Grid->ColCount(); ++C) {
    switch (Table.columnType(C).id()) {
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
      case QMetaType::Double: Grid->Columns()[C]->SetHorzAlign(haRight); break;
      default: break;
    }
  }
  Grid->Columns().EndUpdate();
}

// The grid lets the source go before its connection closes.
void TTableEditor::CloseDatabase() {
  if (!FDatabase) return;
  FTable->grid()->SetSource(nullptr);
  FDatabase.reset();
}

// Reads every row into the grid's columns, widening the table as wider rows
// come; a progress dialog shows for large files, with events handled between
// steps, and the status bar counts the rows read. False when the user
// cancelled or the table became too wide.
bool TTableEditor::LoadRows(TTableDocument& Document, const QString& Name) {
  CloseDatabase();
  TvxSmartGrid* Grid = FTable->grid();
  Grid->SetRowCount(0);
  Grid->SetColCount(0);
  Grid->SetColCount(1);
  QProgressDialog Progress(tr("Opening %1...").arg(Name), tr("Cancel"), 0, ProgressSteps, this);
  Progress.setWindowModality(Qt::WindowModal);
  Progress.setMinimumDuration(ProgressDelayMs);
  QElapsedTimer SinceStatus;
  SinceStatus.start();
  FShape->setText(ShapeText(0, Grid->ColCount(), SeparatorName(Document.Separator())));
  bool TooWide = false;
  auto Take = [&](int Row, TDelimitedRow& Fields) {
    if (TooWide || (int(Fields.size()) > Grid->ColCount() && !Widen(int(Fields.size())))) {
      TooWide = true;
      return;
    }
    for (std::size_t C = 0; C < Fields.size(); ++C) {
      if (Fields[C].empty()) continue;  // past a column's last text, cells read as empty
      TStrings& Strings = Grid->Columns()[int(C)]->Strings();
      while (Strings.Count() < Row) Strings.Add(std::string());  // runs of empty lines cost no memory
      Strings.Add(Fields[C]);
    }
  };
  while (Document.ReadRows(RowsPerStep, Take) && !TooWide) {
    if (SinceStatus.elapsed() >= StatusIntervalMs) {
      FShape->setText(ShapeText(Document.RowCount(), Grid->ColCount(), SeparatorName(Document.Separator())));
      SinceStatus.restart();
    }
    Progress.setValue(int(Document.Progress() * ProgressSteps));
    if (Progress.wasCanceled()) return false;
  }
  if (TooWide) {
    Report(tr("%1 has rows of more fields than the grid has room for columns.").arg(Name));
    return false;
  }
  return true;
}

// Makes room for a row of Cols fields; false when the grid cannot hold that many columns.
bool TTableEditor::Widen(int Cols) {
  TvxSmartGrid* Grid = FTable->grid();
  // The grid may refuse the count, so what it holds afterwards is the answer.
  Grid->SetColCount(Cols);
  return Grid->ColCount() == Cols;
}

// Shows the document's table (its cells are in the grid already) under FileName.
void TTableEditor::ShowTable(std::unique_ptr<TTableDocument> Document, const QString& FileName) {
  FDocument = std::move(Document);
  TvxSmartGrid* Grid = FTable->grid();
  Grid->SetRowCount(FDocument->RowCount());
  Grid->Columns().BeginUpdate();
  for (int C = 0; C < Grid->ColCount(); ++C) Grid->Columns()[C]->SetTitle(ColumnName(C));
  Grid->Columns().EndUpdate();
  ShowOpened(FileName);
}

// What every opened table shows: the gutter wide enough for its row
// numbers, its shape, its name, the current cell.
void TTableEditor::ShowOpened(const QString& FileName) {
  FFileName = FileName;
  TvxSmartGrid* Grid = FTable->grid();
  const int Digits = int(std::to_string(std::max(Grid->RowCount(), 1)).size());
  Grid->SetGutterWidth(12 + Digits * QFontMetrics(font()).horizontalAdvance(QLatin1Char('0')));
  Grid->Invalidate();
  ShowShape();
  setWindowModified(false);
  UpdateTitle();
  ShowCurrentCell(Grid->CurCol(), Grid->CurRow());
}

void TTableEditor::ShowShape() {
  TvxSmartGrid* Grid = FTable->grid();
  const QString Kind = FDatabase ? tr("SQLite table %1").arg(FDatabase->Table())
                                 : FDocument ? SeparatorName(FDocument->Separator()) : QString();
  FShape->setText(ShapeText(Grid->RowCount(), Grid->ColCount(), Kind));
}

// What one action met (a refused cell, then the paste taken back) is one
// message, shown once the action is over.
void TTableEditor::ReportDatabaseError(int, int, const QString& Message) {
  for (const QString& Told : FDatabaseErrors)
    if (Message.contains(Told)) return;  // "The transaction was rolled back: " and what was told
  if (FDatabaseErrors.isEmpty()) QTimer::singleShot(0, this, [this] {
      Report(tr("The database did not take the change:\n%1").arg(FDatabaseErrors.join(QLatin1Char('\n'))));
      FDatabaseErrors.clear();
    });
  FDatabaseErrors << Message;
}

void TTableEditor::Open() {
  if (!MaybeSave()) return;
  const QString Path =
      QFileDialog::getOpenFileName(this, tr("Open a table"), QFileInfo(FFileName).path(),
                                   tr("Tables (*.csv *.tsv *.tab *.sqlite *.sqlite3 *.db);;All files (*)"));
  if (!Path.isEmpty()) OpenFile(Path);
}

// A database has nothing to save: its edits are written as they are made.
bool TTableEditor::Save() {
  if (FDatabase) return true;
  return FFileName.isEmpty() ? SaveAs() : SaveFile(FFileName);
}

bool TTableEditor::SaveAs() {
  const QString Path = QFileDialog::getSaveFileName(this, tr("Save the table"), FFileName,
                                                    tr("Comma-separated (*.csv);;Tab-separated (*.tsv)"));
  // A cancelled dialog gives an empty path and so false, which MaybeSave passes on to stop
  // whatever asked for the save.
  return !Path.isEmpty() && SaveFile(Path);
}

bool TTableEditor::SaveFile(const QString& Path) {
  TvxSmartGrid* Grid = FTable->grid();
  const char Separator = SeparatorForFileName(Path.toStdString());
  // Another separator makes every row a new one; so does a database's copy.
  std::unique_ptr<TTableDocument> Converted;
  if (!FDocument || Separator != FDocument->Separator())
    Converted = std::make_unique<TTableDocument>(Separator, Grid->ColCount(), Grid->RowCount());
  TTableDocument& Document = Converted ? *Converted : *FDocument;
  TTableDocument::TWritten Out =
      Document.Write(Grid->ColCount(), Grid->RowCount(), [Grid](int Col, int Row) { return Grid->ReadCell(Col, Row); });
  const qint64 Size = qint64(Out.Bytes.size());
  QSaveFile File(Path);
  if (!File.open(QIODevice::WriteOnly) || File.write(Out.Bytes.data(), Size) != Size || !File.commit()) {
    Report(tr("Cannot save %1:\n%2\nThe file on disk is as it was.").arg(Path, File.errorString()));
    return false;
  }
  Document.Written(std::move(Out));
  if (FDatabase) return true;  // a copy: the window goes on showing the database
  if (Converted) FDocument = std::move(Converted);
  FFileName = Path;
  setWindowModified(false);
  UpdateTitle();
  return true;
}

// True means the caller may drop the current table or close the window.
bool TTableEditor::MaybeSave() {
  if (!isWindowModified()) return true;
  const QString Name = FFileName.isEmpty() ? tr("The new table") : QFileInfo(FFileName).fileName();
  switch (AskToSave(tr("%1 has changes that are not saved. Save them?").arg(Name))) {
    case QMessageBox::Save: return Save();
    // The modified mark stays, so if the user then cancels the Open dialog, the changes are still
    // there and are asked about again.
    case QMessageBox::Discard: return true;
    default: return false;
  }
}

void TTableEditor::closeEvent(QCloseEvent* E) {
  if (MaybeSave())
    E->accept();
  else
    E->ignore();
}

void TTableEditor::ShowCurrentCell(int Col, int Row) {
  if (Col < 0 || Row < 0) {
    FPosition->clear();
    ShowCellText(Col, Row, QString());
    return;
  }
  FPosition->setText(tr("Column %1, row %2").arg(ColumnLabel(Col)).arg(Row + 1));
  ShowCellText(Col, Row, FTable->text(Row, Col));
}

void TTableEditor::ShowCellText(int Col, int Row, const QString& Text) {
  const QString Row1 = QString::number(Row + 1);
  const QString Name = FDatabase ? ColumnLabel(Col) + u' ' + Row1 : ColumnLabel(Col) + Row1;  // "name 2", "B2"
  FCellName->setText(Col < 0 || Row < 0 ? QString() : Name);
  FCellText->setPlainText(Text);
}

// A database's columns by their names, a file's as a spreadsheet's.
QString TTableEditor::ColumnLabel(int Col) const {
  TvxSmartGrid* Grid = FTable->grid();
  if (FDatabase && Col >= 0 && Col < Grid->ColCount()) return Utf8(Grid->Columns()[Col]->Title());
  return Utf8(ColumnName(Col));
}

void TTableEditor::UpdateTitle() {
  QString Name = FFileName.isEmpty() ? tr("Untitled") : QFileInfo(FFileName).fileName();
  if (FDatabase) Name = tr("%1 of %2").arg(FDatabase->Table(), Name);
  setWindowTitle(tr("%1[*] - Table Editor").arg(Name));
}

// The mark goes only with a successful save or a newly shown table; undoing every change does not
// take it away.
void TTableEditor::MarkModified() { setWindowModified(true); }
