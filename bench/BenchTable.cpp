// The rows of the table (the performance targets the grid is held to) and
// the reporter that fills them in from the benchmark runs.
#include "BenchTable.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace {

// The unit decides where a figure comes from as well as how it is printed: Seconds uses the
// measured time, while Bytes and Rows use a counter's value and ignore the time.
enum class TUnit { Seconds, Bytes, Rows };

// One figure: a benchmark's time per iteration (divided by a counter when
// one is named, e.g. the rows one iteration scrolled), or a counter's value
// in bytes or in rows.
struct TFigure {
  std::string Label;
  // Must equal the name the benchmark was registered under, without the arguments the library
  // appends, because samples and errors are looked up by this exact text. A misspelt name raises
  // no error; the figure just has no values.
  std::string Benchmark;
  TUnit Unit = TUnit::Seconds;
  // Empty is meaningful for Seconds alone, where it leaves the time undivided. For Bytes and Rows
  // an empty name finds no counter and so gives no figure.
  std::string Counter;
};

// At most Factor times the figure of contestant Of, or at most Limit (in the
// row's unit) when Of is negative; Least: at least Limit. EveryRun holds the
// grid to the factor in each repetition against the contestant's figure of
// the same repetition, rather than median against median.
struct TTarget {
  double Factor = 0;
  // An index into the same row's Contestants, so reordering or removing contestants means
  // adjusting the targets. In the full repaint row, TimesOf(1.1, 1) refers to the bare QPainter
  // loop and TimesOf(0.45, 0) to QTableView. The index is not checked against the list's size.
  int Of = -1;
  // Held in the base unit, seconds, bytes or a plain count, since it is compared directly with the
  // grid's figure.
  double Limit = 0;
  bool EveryRun = false;
  bool Least = false;
};

// Grid is the figure every target judges, even where its label names the demo, the widget or the
// table source. Contestants are shown for comparison and matter to the verdict only when a target
// refers to them by index.
struct TRow {
  std::string Measurement;
  TFigure Grid;
  std::vector<TFigure> Contestants;
  std::vector<TTarget> Targets;
};

TFigure Time(std::string Label, std::string Benchmark, std::string PerCounter = {}) {
  return TFigure{std::move(Label), std::move(Benchmark), TUnit::Seconds, std::move(PerCounter)};
}

// The default suits benchmarks that report a single memory figure in a counter named Bytes. Those
// with several, such as CsvOpen/Editor, name the one wanted, so one benchmark can supply both
// sides of a comparison.
TFigure Memory(std::string Label, std::string Benchmark, std::string Counter = "Bytes") {
  return TFigure{std::move(Label), std::move(Benchmark), TUnit::Bytes, std::move(Counter)};
}

TFigure RowsReached(std::string Label, std::string Benchmark) {
  return TFigure{std::move(Label), std::move(Benchmark), TUnit::Rows, "Rows"};
}

// These four helpers fill TTarget by position, so its members must keep their order: Factor, Of,
// Limit, EveryRun, Least. A relative target leaves Limit at 0, and an absolute one sets Of to -1,
// which is how Finalize tells the two apart.
TTarget TimesOf(double Factor, int Of) { return TTarget{Factor, Of, 0}; }
TTarget TimesOfInEveryRun(double Factor, int Of) { return TTarget{Factor, Of, 0, true}; }
TTarget AtMost(double Limit) { return TTarget{0, -1, Limit}; }
TTarget AtLeast(double Limit) { return TTarget{0, -1, Limit, false, true}; }

// Multipliers that turn a limit into the base unit: 50 * Ms is 0.05 seconds and 64 * MB is
// 67,108,864 bytes. Format also uses MB as its largest byte scale.
constexpr double Ms = 1e-3;
constexpr double MB = 1024.0 * 1024.0;

// The measurements of the performance issue, in its order, then a few that
// show how costs grow (no target).
std::vector<TRow> Rows() {
  // The table is printed in this order, whatever order the benchmarks ran in. The same benchmark
  // may feed several rows, as DeleteAll/Grid does for its time and its memory growth, and it can
  // be a contestant in one row and the judged figure in another.
  return {
      {"one line of vertical scrolling (scroll bar, then the repaint)",
       Time("grid", "LineScroll/Grid"),
       {Time("QTableView", "LineScroll/QTableView"), Time("ScrollWindow control", "LineScroll/ScrollWindow")},
       {TimesOfInEveryRun(0.6, 0)}},
      {"one page of scrolling, per row scrolled",
       Time("grid", "PageScroll/Grid", "Rows"),
       {Time("QTableView", "PageScroll/QTableView", "Rows"),
        Time("ScrollWindow control", "PageScroll/ScrollWindow", "Rows")},
       {TimesOfInEveryRun(0.7, 0)}},
      {"start-up: the demo from its launch to the picture of its first painted form",
       Time("demo", "Startup/Demo"),
       {Time("a Qt program with one QTableWidget", "Startup/QTableWidget")},
       {TimesOf(1.0, 0)}},
      {"full repaint, 1,000,000 rows",
       Time("grid", "FullRepaint/Grid"),
       {Time("QTableView", "FullRepaint/QTableView"), Time("bare QPainter loop", "FullRepaint/BarePainter")},
       {TimesOf(0.45, 0), TimesOf(1.1, 1)}},
      {"AutoColWidth first pass, 1,000,000 x 10",
       Time("grid", "AutoWidthFirstPass/Grid"),
       {Time("QFontMetrics::horizontalAdvance", "AutoWidthFirstPass/QFontMetrics")},
       {AtMost(1.0)}},
      {"UpdateLayout after one SetCells, AutoColWidth on, 1,000,000 rows",
       Time("grid", "LayoutAfterOneCell/Grid"),
       {},
       {AtMost(1 * Ms)}},
      {"InsertRow(0) and its repaint, AutoColWidth on, 1,000,000 x 10",
       Time("grid", "InsertRowAtTop/AutoWidthOn"),
       {Time("AutoColWidth off", "InsertRowAtTop/AutoWidthOff")},
       {TimesOf(2.0, 0)}},
      {"ColCount 100,000 -> 0",
       Time("grid", "ColCountToZero/Grid"),
       {Time("QTableWidget::setColumnCount", "ColCountToZero/QTableWidget")},
       {AtMost(50 * Ms)}},
      {"freeing a grid of 100,000 columns",
       Time("grid", "FreeWideGrid/Grid"),
       {Time("QTableWidget", "FreeWideGrid/QTableWidget")},
       {AtMost(50 * Ms)}},
      {"SetWidth on each of 20,000 columns, no BeginUpdate",
       Time("grid", "SetWidthEach/Grid"),
       {Time("QHeaderView::resizeSection", "SetWidthEach/QHeaderView")},
       {AtMost(0.3)}},
      {"SetColor on each of 100,000 columns",
       Time("grid", "SetColorEach/Grid"),
       {},
       {AtMost(50 * Ms)}},
      {"paste of 100,000 lines of 10 tab-separated parts, with the repaint",
       Time("grid", "Paste/Grid"),
       {Time("lazy model: split + dataChanged", "Paste/LazyModel")},
       {TimesOf(1.3, 0)}},
      {"the same paste into a SmartGridWidget, no slot connected",
       Time("widget", "Paste/Widget"),
       {Time("grid on a form", "Paste/Grid")},
       {TimesOf(1.05, 0)}},
      {"the same paste into a SmartGridWidget, a slot on cellChanged",
       Time("widget", "Paste/WidgetWithSlot"),
       {Time("grid on a form", "Paste/Grid")},
       {}},
      {"the same paste with UndoLimit 0 (nothing recorded for undo)",
       Time("grid", "PasteNoUndo/Grid"),
       {Time("lazy model: split + dataChanged", "Paste/LazyModel")},
       {TimesOf(1.1, 0)}},
      {"a paste of 1,000,000 cells: the undo history's memory",
       Memory("grid", "PasteHistory/Grid"),
       {Memory("the replaced texts' bytes + 4 bytes a cell", "PasteHistory/Grid", "Allowed")},
       {TimesOf(1.0, 0)}},
      {"SetCells over 1,000,000 x 10, every cell holding a text",
       Time("grid", "SetCellsAll/Grid"),
       {Time("lazy model's vectors + dataChanged", "SetCellsAll/LazyModel")},
       {TimesOf(1.2, 0)}},
      {"SetCells over 1,000,000 x 10 of a new grid",
       Time("grid", "SetCellsFirst/Grid"),
       {Time("lazy model's empty vectors, push_back + dataChanged", "SetCellsFirst/LazyModel")},
       {TimesOf(1.1, 0)}},
      {"SetCellBlock: ten blocks of 100,000 rows of 10 texts over filled cells",
       Time("grid", "SetCellBlock/Grid"),
       {Time("the same texts into the vectors + dataChanged", "SetCellBlock/Vectors")},
       {TimesOf(1.1, 0)}},
      {"SetColumnCells: 1,000,000 texts into each of 10 filled columns",
       Time("grid", "SetColumnCells/Grid"),
       {Time("the same texts into the vectors + dataChanged", "SetColumnCells/Vectors")},
       {TimesOf(1.1, 0)}},
      {"Delete with every cell selected, 1,000,000 x 20, 100 rows filled: time",
       Time("grid", "DeleteAll/Grid"),
       {},
       {AtMost(50 * Ms)}},
      {"the same Delete: memory growth",
       Memory("grid", "DeleteAll/Grid"),
       {},
       {AtMost(64 * 1024)}},
      {"typing one character into row 9,999,999 of 10,000,000 rows, 100 filled: time",
       Time("grid", "TypeFarDown/10M"),
       {},
       {AtMost(1 * Ms)}},
      {"the same keystroke: memory growth",
       Memory("grid", "TypeFarDown/10M"),
       {},
       {AtMost(1 * MB)}},
      {"typing one character into row 1,999,999,999 of 2,000,000,000 rows: time",
       Time("grid", "TypeFarDown/2G"),
       {},
       {AtMost(1 * Ms)}},
      {"the same keystroke: memory growth",
       Memory("grid", "TypeFarDown/2G"),
       {},
       {AtMost(1 * MB)}},
      {"a typed character and its Backspace, 100,000 columns",
       Time("grid", "TypeAndBackspace/100000"),
       {Time("10 columns", "TypeAndBackspace/10")},
       {TimesOf(1.5, 0)}},
      {"1,000 program writes into the last column, a screen reader listening, 10 columns",
       Time("grid", "AccessibleWrites/10/Listened"),
       {Time("nobody listening", "AccessibleWrites/10/Silent")},
       {TimesOf(1.2, 0)}},
      {"the same writes, 100,000 columns",
       Time("grid", "AccessibleWrites/100000/Listened"),
       {Time("nobody listening", "AccessibleWrites/100000/Silent")},
       {TimesOf(1.2, 0)}},
      {"Right and Left near the last column, a screen reader reading each cell, 100,000 columns",
       Time("grid", "AccessibleMoves/100000/Listened"),
       {Time("nobody listening", "AccessibleMoves/100000/Silent")},
       {TimesOf(1.2, 0)}},
      {"Shift+Down and Shift+Up across every column, a screen reader reading the selection, 100,000 columns",
       Time("grid", "AccessibleSelectionSteps/100000/Listened"),
       {Time("nobody listening", "AccessibleSelectionSteps/100000/Silent")},
       {TimesOf(1.2, 0)}},
      {"database table of 10,000,000 x 10 (SQLite): opening it and reading the first screen",
       Time("table source", "SqlOpen/Source"),
       {Time("QSqlTableModel::select, 256 rows", "SqlOpen/QSqlTableModel")},
       {AtMost(200 * Ms)}},
      {"the same table: a line of scrolling, the screen read again",
       Time("table source", "SqlScroll/Line"),
       {},
       {AtMost(2 * Ms)}},
      {"the same table: a page of scrolling", Time("table source", "SqlScroll/Page"), {}, {AtMost(5 * Ms)}},
      {"the same table: Ctrl+End from the first screen", Time("table source", "SqlJump/End"), {}, {AtMost(50 * Ms)}},
      {"the same table: a jump to the middle, nothing known there", Time("table source", "SqlJump/Middle"), {}, {}},
      {"the same table: a jump to a quarter, after one to the middle",
       Time("table source", "SqlJump/NearVisited"),
       {},
       {AtMost(50 * Ms)}},
      {"the same table: learnKeys over every row (idle time, once)", Time("table source", "SqlLearn/Whole"), {}, {}},
      {"the same table: a jump to the middle after learnKeys",
       Time("table source", "SqlJump/MiddleAfterLearning"),
       {},
       {AtMost(50 * Ms)}},
      {"the same table: resident memory growth after 1,000 screens at random rows",
       Memory("table source", "SqlMemory/ScatteredBands"),
       {},
       {AtMost(64 * MB)}},
      {"the same table in the grid (SqlCellSource): from opening it to its first painted screen",
       Time("grid", "SqlGrid/Open"),
       {Time("QTableView over QSqlTableModel", "SqlGrid/QTableViewOpen")},
       {AtMost(200 * Ms)}},
      {"the same: the rows its scroll bar reaches at the first paint",
       RowsReached("grid", "SqlGrid/Open"),
       {RowsReached("QTableView over QSqlTableModel", "SqlGrid/QTableViewOpen")},
       {AtLeast(10'000'000)}},
      {"the same: a line of scrolling by the bar, with its repaint",
       Time("grid", "SqlGrid/Line"),
       {},
       {AtMost(2 * Ms)}},
      {"the same: a page of scrolling by the bar, with its repaint",
       Time("grid", "SqlGrid/Page"),
       {},
       {AtMost(5 * Ms)}},
      {"the same: Ctrl+End from the first screen, with its repaint",
       Time("grid", "SqlGrid/CtrlEnd"),
       {},
       {AtMost(50 * Ms)}},
      {"the same: resident memory growth after 1,000 screens at random rows",
       Memory("grid", "SqlGrid/Memory"),
       {Memory("the whole process", "SqlGrid/Memory", "WholeBytes")},
       {AtMost(64 * MB)}},
      {"memory per short cell",
       Memory("grid", "MemoryPerCell/Grid"),
       {Memory("std::vector<std::string>", "MemoryPerCell/Vectors"),
        Memory("QStandardItemModel", "MemoryPerCell/QStandardItemModel")},
       {AtMost(33)}},
      {"the table editor opening a CSV of 1,000,000 rows, 3 quoted fields each, CRLF (44,000,000 bytes)",
       Time("table editor", "CsvOpen/Editor"),
       {Time("Python's csv module reading it", "CsvOpen/PythonCsv")},
       {TimesOf(1.0, 0)}},
      {"the same open: peak resident memory, over the window's before it",
       Memory("table editor", "CsvOpen/Editor", "PeakBytes"),
       {Memory("the file", "CsvOpen/Editor", "FileBytes")},
       {TimesOf(3.0, 0)}},
      {"row order of a sort by a column of words, 1,000,000 x 10, the keys included",
       Time("grid", "SortRows/Texts"),
       {Time("QSortFilterProxyModel::sort, locale-aware", "SortRows/ProxyTexts")},
       {AtMost(1.0)}},
      {"the same by a column of numbers",
       Time("grid", "SortRows/Numbers"),
       {Time("QSortFilterProxyModel::sort, locale-aware (as texts)", "SortRows/ProxyNumbers")},
       {AtMost(1.0)}},
      {"full repaint of a view of a 1,000,000-row Qt model (setModel)",
       Time("grid", "FullRepaint/GridOverModel"),
       {Time("QTableView", "FullRepaint/QTableView")},
       {TimesOf(0.5, 0)}},
      {"one cell's dataChanged in that model and its repaint",
       Time("grid", "ModelCellChanged/Grid"),
       {Time("QTableView", "ModelCellChanged/QTableView")},
       {}},
      {"SortRows by a column of words, 1,000,000 x 10: the order, every column's rows moved, the undo step",
       Time("grid", "SortRows/GridTexts"),
       {Time("QSortFilterProxyModel::sort, locale-aware", "SortRows/ProxyTexts")},
       {AtMost(1.0)}},
      // How costs grow.
      {"full repaint, 10,000,000 rows", Time("grid", "FullRepaint/Grid10M"), {}, {}},
      {"full repaint, 20,000 columns, scrolled to the middle", Time("grid", "FullRepaint/Grid20000Columns"), {}, {}},
      {"AutoColWidth later pass, 1,000,000 x 4", Time("grid", "AutoWidthLaterPass/Grid"), {}, {}},
      {"UpdateLayout, 10,000 columns", Time("grid", "LayoutManyColumns/Grid"), {}, {}},
      {"FitToWidth over 1,000,000 pixels", Time("grid", "FitToWidth/Grid"), {}, {}},
      {"paste of 1,000 lines of 10,000 parts into 3 columns", Time("grid", "PasteWideLines/Grid"), {}, {}},
      {"copy of 100,000 rows x 4", Time("grid", "CopyRows/Grid"), {}, {}},
      {"the table editor's open of the CSV: the whole program's peak resident memory",
       Memory("table editor", "CsvOpen/Editor", "ProgramPeakBytes"),
       {Memory("the file", "CsvOpen/Editor", "FileBytes")},
       {}},
  };
}

// Three significant digits in a unit that keeps the number readable.
std::string Format(double V, TUnit Unit) {
  // Row counts are printed in full, since three significant digits would hide a small shortfall
  // against a target such as 10,000,000.
  if (Unit == TUnit::Rows) {
    char Digits[32];
    std::snprintf(Digits, sizeof Digits, "%.0f", V);
    std::string Grouped = Digits;
    // Commas go in from the right, so the positions still to come are not shifted. For 10000000
    // they go in at 5 and then at 2, giving 10,000,000. The lower bound keeps a comma from landing
    // in front of the first digit or right after a minus sign.
    for (int At = int(Grouped.size()) - 3; At > (Grouped[0] == '-' ? 1 : 0); At -= 3)
      Grouped.insert(std::size_t(At), ",");
    return Grouped + " rows";
  }
  struct TScale {
    double Factor;
    const char* Name;
  };
  // Both lists must run from the largest factor to the smallest, because the loop below takes the
  // first scale that fits.
  static const std::vector<TScale> Bytes = {{MB, "MB"}, {1024, "KB"}, {1, "B"}};
  static const std::vector<TScale> Seconds = {{1, "s"}, {1e-3, "ms"}, {1e-6, "\u00b5s"}, {1e-9, "ns"}};
  const std::vector<TScale>& Scales = Unit == TUnit::Bytes ? Bytes : Seconds;
  // Values below every factor, zero included, keep the smallest unit, so 0 seconds prints as 0 ns.
  const TScale* Chosen = &Scales.back();
  // The size is compared without its sign, so a negative memory growth is scaled like a positive
  // one. For example, 0.0005 seconds is below 1e-3 but not below 1e-6, and prints as 500 µs; 1536
  // bytes print as 1.5 KB.
  for (const TScale& S : Scales)
    if (std::fabs(V) >= S.Factor) {
      Chosen = &S;
      break;
    }
  char Buffer[64];
  std::snprintf(Buffer, sizeof Buffer, "%.3g %s", V / Chosen->Factor, Chosen->Name);
  return Buffer;
}

std::string Ratio(double A, double B) {
  char Buffer[32];
  // A zero divisor prints as 0.00x instead of infinity or NaN.
  std::snprintf(Buffer, sizeof Buffer, "%.2fx", B == 0 ? 0.0 : A / B);
  return Buffer;
}

// Takes a copy because sorting would disturb the order of repetitions. The list must not be empty,
// which the caller checks. An even count averages the middle two: 3, 1, 2, 10 gives 2.5.
double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  const std::size_t N = V.size();
  return N % 2 ? V[N / 2] : (V[N / 2 - 1] + V[N / 2]) / 2;
}

// Returns the value from the first line that starts with Key, for files written as "key : value"
// or as KEY="value". The line is split at its first colon or equals sign, then blanks and quotes
// are trimmed from both ends. A missing file or key gives "?", so the machine line can still be
// printed.
std::string FirstLineWith(const char* Path, const std::string& Key) {
  std::ifstream In(Path);
  std::string Line;
  while (std::getline(In, Line))
    if (Line.rfind(Key, 0) == 0) {
      const auto Colon = Line.find_first_of(":=");
      std::string Value = Line.substr(Colon + 1);
      Value.erase(0, Value.find_first_not_of(" \t\""));
      while (!Value.empty() && (Value.back() == '"' || Value.back() == ' ')) Value.pop_back();
      return Value;
    }
  return "?";
}

std::string Machine(int Cpus) {
  std::ostringstream S;
  const std::time_t Now = std::time(nullptr);
  char Date[32];
  std::strftime(Date, sizeof Date, "%Y-%m-%d", std::gmtime(&Now));
  // The value looks like "16384000 kB". stoll below stops at the blank, and dividing by 1024 *
  // 1024 turns kilobytes into whole gigabytes, rounded down, so this example shows 15. The "?" of
  // a failed lookup is replaced by 0 because stoll throws on text without digits.
  const std::string MemKb = FirstLineWith("/proc/meminfo", "MemTotal");
  S << Date << ", " << FirstLineWith("/proc/cpuinfo", "model name") << ", " << Cpus << " logical CPUs, "
    << (std::stoll(MemKb == "?" ? "0" : MemKb) / (1024 * 1024)) << " GB, "
    << FirstLineWith("/etc/os-release", "PRETTY_NAME") << ", Qt " << qVersion() << ", "
#if defined(__clang__)
    << "Clang " << __clang_major__ << "." << __clang_minor__
#elif defined(__GNUC__)
    << "GCC " << __GNUC__ << "." << __GNUC_MINOR__
#endif
#ifdef NDEBUG
    << ", release build"
#else
    << ", debug build"
#endif
    << ", platform " << qgetenv("QT_QPA_PLATFORM").toStdString();
  return S.str();
}

}  // namespace

bool TTableReporter::ReportContext(const Context& C) {
  // The library calls this before the first run; the count is kept for the machine line that
  // Finalize prints. Returning false would tell the library not to run the benchmarks.
  FCpus = C.cpu_info.num_cpus;
  return true;
}

// Called as benchmarks finish. It stores samples and errors for Finalize and writes progress to
// stderr, leaving the output stream to the finished table.
void TTableReporter::ReportRuns(const std::vector<Run>& Runs) {
  for (const Run& R : Runs) {
    // With repetitions the library also reports aggregates such as mean and median. Counting those
    // as samples would distort the median taken here and the pairing of repetitions.
    if (R.run_type != Run::RT_Iteration) continue;
    const std::string& Name = R.run_name.function_name;
    if (R.error_occurred) {
      // A failed run adds no sample, and a later failure under the same name replaces the message.
      // The message reaches the table only if no repetition gave a value.
      FErrors[Name] = R.error_message;
      std::cerr << Name << ": " << R.error_message << std::endl;
      continue;
    }
    TSample S;
    // The accumulated time covers all iterations of the run, so 2 seconds over 1,000 iterations
    // are 2 ms a step. It is wall-clock time, which also includes waiting. The check avoids
    // dividing by zero.
    S.Seconds = R.iterations > 0 ? R.real_accumulated_time / double(R.iterations) : R.real_accumulated_time;
    for (const auto& [Key, Counter] : R.counters) S.Counters[Key] = Counter.value;
    FSamples[Name].push_back(S);
    std::cerr << Name << ": " << Format(S.Seconds, TUnit::Seconds) << " a step" << std::endl;
  }
}

// Called once after the last benchmark. For each row it gathers the figures by name, builds the
// comparison and target texts, and derives the verdict, so nothing can be judged before every
// sample is in.
void TTableReporter::Finalize() {
  // The figure of each repetition, in the order they ran.
  auto Runs = [&](const TFigure& F) {
    std::vector<double> Values;
    auto It = FSamples.find(F.Benchmark);
    if (It == FSamples.end()) return Values;
    for (const TSample& S : It->second) {
      // A memory or row figure is the counter itself; a repetition without that counter adds no
      // value.
      if (F.Unit != TUnit::Seconds) {
        auto C = S.Counters.find(F.Counter);
        if (C != S.Counters.end()) Values.push_back(C->second);
      } else if (F.Counter.empty()) {
        Values.push_back(S.Seconds);
      } else {
        auto C = S.Counters.find(F.Counter);
        // Time per counted unit: a step of 4 ms that scrolled 40 rows counts as 0.1 ms a row. A
        // zero counter is skipped, as it cannot divide.
        if (C != S.Counters.end() && C->second > 0) Values.push_back(S.Seconds / C->second);
      }
    }
    return Values;
  };
  auto Value = [&](const TFigure& F) -> std::optional<double> {
    const std::vector<double> Values = Runs(F);
    // Median needs at least one value; an empty result here is what later reads as "not run" or
    // "failed".
    if (Values.empty()) return std::nullopt;
    return Median(Values);
  };
  // The largest ratio of the grid to a contestant over the repetitions both ran.
  auto WorstRatio = [&](const TFigure& Grid, const TFigure& Other) -> std::optional<double> {
    // Pairs the first repetition with the first, the second with the second, up to the shorter
    // list. With grid times 6 and 9 against 12 and 12 the ratios are 0.5 and 0.75, so the worst,
    // 0.75, misses a factor of 0.7 although the medians, 7.5 against 12, give 0.625. Without a
    // usable pair the result is empty.
    const std::vector<double> G = Runs(Grid), O = Runs(Other);
    std::optional<double> Worst;
    for (std::size_t I = 0; I < std::min(G.size(), O.size()); ++I)
      if (O[I] > 0) Worst = std::max(Worst.value_or(0.0), G[I] / O[I]);
    return Worst;
  };
  auto Shown = [&](const TFigure& F, std::optional<double> V) {
    if (V) return Format(*V, F.Unit);
    auto E = FErrors.find(F.Benchmark);
    return E != FErrors.end() ? "failed: " + E->second : std::string("not run");
  };

  std::ostream& Out = GetOutputStream();
  Out << "\nMachine: " << Machine(FCpus) << "\n\n";
  Out << "| measurement | grid | compared with | target | |\n|---|---|---|---|---|\n";
  for (const TRow& Row : Rows()) {
    const std::optional<double> Grid = Value(Row.Grid);
    // A row is left out only when its grid benchmark neither ran nor failed. If it failed, or ran
    // without the counter the row needs, the row stays so that the gap is visible.
    if (!Grid && !FErrors.count(Row.Grid.Benchmark) && !FSamples.count(Row.Grid.Benchmark)) continue;  // filtered out
    // Runs parallel to Contestants, with an empty entry for each one that has no figure, so that a
    // target's Of indexes both lists.
    std::vector<std::optional<double>> Others;
    std::string Compared;
    for (const TFigure& C : Row.Contestants) {
      Others.push_back(Value(C));
      if (!Compared.empty()) Compared += "; ";
      Compared += C.Label + " " + Shown(C, Others.back());
      if (Grid && Others.back()) Compared += " (grid " + Ratio(*Grid, *Others.back()) + ")";
    }
    std::string Targets, Verdict;
    // Met starts true and any missed target clears it; Known is cleared when a figure that a
    // target needs is absent. Both cover all of the row's targets together.
    bool Met = true, Known = bool(Grid);
    for (const TTarget& T : Row.Targets) {
      if (!Targets.empty()) Targets += ", ";
      double Limit = T.Limit;
      if (T.Of >= 0) {
        const TFigure& Other = Row.Contestants[std::size_t(T.Of)];
        char Buffer[64];
        // The sign takes three bytes in UTF-8, and a label too long for the buffer is cut off.
        std::snprintf(Buffer, sizeof Buffer, "\u2264 %gx %s", T.Factor, Other.Label.c_str());
        Targets += Buffer;
        if (T.EveryRun) {
          const std::optional<double> Worst = Grid ? WorstRatio(Row.Grid, Other) : std::nullopt;
          std::snprintf(Buffer, sizeof Buffer, " in every run (worst %.2fx)", Worst.value_or(0.0));
          Targets += Worst ? Buffer : " in every run";
          if (!Worst) Known = false;
          if (Worst && *Worst > T.Factor) Met = false;
          // A target for every run is settled by the worst ratio alone, so the comparison of
          // medians below must not be applied to it as well.
          continue;
        }
        if (!Others[std::size_t(T.Of)]) {
          // The target's text has already been added, so the table still shows what was asked for,
          // though it could not be checked.
          Known = false;
          continue;
        }
        // A relative target becomes an absolute limit: with a factor of 0.45 and a contestant at 4
        // ms, the grid may take up to 1.8 ms.
        Limit = T.Factor * *Others[std::size_t(T.Of)];
      } else {
        Targets += (T.Least ? "\u2265 " : "\u2264 ") + Format(T.Limit, Row.Grid.Unit);
      }
      // Reaching the limit exactly meets the target in either direction.
      if (Grid && (T.Least ? *Grid < Limit : *Grid > Limit)) Met = false;
    }
    // An unknown figure outranks a missed target: if one target of a row fails and another cannot
    // be checked, the row shows "?". A row without targets leaves its verdict blank, even when its
    // figures are missing.
    if (Row.Targets.empty())
      Verdict = "";
    else if (!Known)
      Verdict = "?";
    else
      Verdict = Met ? "met" : "**not met**";
    Out << "| " << Row.Measurement << " | " << Shown(Row.Grid, Grid) << " | " << (Compared.empty() ? "" : Compared)
        << " | " << (Targets.empty() ? "-" : Targets) << " | " << Verdict << " |\n";
  }
  Out << std::flush;
}
