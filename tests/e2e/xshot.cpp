// xshot: screenshots and pixel checks for the end-to-end tests under a virtual
// X server. Each check prints what it saw, so a failing step explains itself.
//
//   xshot grab FILE [WINDOW]           PNG of WINDOW (an X window id), or of the whole screen
//   xshot close WINDOW                 asks WINDOW to close, as a window manager's close button does
//   xshot size FILE                    prints "WIDTH HEIGHT"
//   xshot uniform FILE X Y W H [PCT]   true when at least PCT % (default 97) of the region has one colour
//   xshot differ A B X Y W H [PCT]     true when more than PCT % (default 1) of the region's pixels differ
//
// Exit status: 0 true (or done), 1 false, 2 bad usage or error.
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int Yes = 0, No = 1, Error = 2;

int Usage() {
  std::fputs(
      "usage: xshot grab FILE [WINDOW]\n"
      "       xshot close WINDOW\n"
      "       xshot size FILE\n"
      "       xshot uniform FILE X Y W H [PERCENT]\n"
      "       xshot differ A B X Y W H [PERCENT]\n",
      stderr);
  return Error;
}

bool ParseNumber(const char* Text, long long& Value) {
  char* End = nullptr;
  Value = std::strtoll(Text, &End, 0);
  return End != Text && *End == '\0';
}

bool ParseRect(char** Args, QRect& R) {
  long long V[4];
  for (int I = 0; I < 4; ++I)
    if (!ParseNumber(Args[I], V[I])) return false;
  R = QRect(int(V[0]), int(V[1]), int(V[2]), int(V[3]));
  return R.width() > 0 && R.height() > 0;
}

bool ParsePercent(int argc, char** argv, int Index, double Default, double& Percent) {
  Percent = Default;
  if (argc <= Index) return true;
  char* End = nullptr;
  Percent = std::strtod(argv[Index], &End);
  return End != argv[Index] && *End == '\0' && Percent >= 0 && Percent <= 100;
}

bool LoadImage(const char* File, QImage& Image) {
  Image = QImage(QString::fromLocal8Bit(File)).convertToFormat(QImage::Format_RGB32);
  if (Image.isNull()) std::fprintf(stderr, "xshot: cannot read %s\n", File);
  return !Image.isNull();
}

// The region must lie inside the picture; a check outside it would test nothing.
bool CheckInside(const QImage& Image, const QRect& R, const char* File) {
  if (Image.rect().contains(R)) return true;
  std::fprintf(stderr, "xshot: region %d,%d %dx%d lies outside %s (%dx%d)\n", R.x(), R.y(), R.width(),
               R.height(), File, Image.width(), Image.height());
  return false;
}

std::string Describe(const QRect& R) {
  return std::to_string(R.x()) + "," + std::to_string(R.y()) + " " + std::to_string(R.width()) + "x" +
         std::to_string(R.height());
}

int Grab(int argc, char** argv) {
  if (argc < 3 || argc > 4) return Usage();
  long long Window = 0;
  if (argc == 4 && !ParseNumber(argv[3], Window)) return Usage();
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication App(argc, argv);
  QScreen* Screen = QGuiApplication::primaryScreen();
  QPixmap Shot = Screen ? Screen->grabWindow(WId(Window)) : QPixmap();
  if (Shot.isNull()) {
    std::fprintf(stderr, "xshot: cannot grab window %lld\n", Window);
    return Error;
  }
  if (!Shot.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "xshot: cannot write %s\n", argv[2]);
    return Error;
  }
  return Yes;
}

xcb_atom_t InternAtom(xcb_connection_t* C, const char* Name) {
  xcb_intern_atom_reply_t* Reply =
      xcb_intern_atom_reply(C, xcb_intern_atom(C, 0, uint16_t(std::strlen(Name)), Name), nullptr);
  xcb_atom_t Atom = Reply ? Reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(Reply);
  return Atom;
}

// The WM_DELETE_WINDOW message that a window manager sends when the user
// closes a window: the program decides what closing means.
int Close(int argc, char** argv) {
  long long Window = 0;
  if (argc != 3 || !ParseNumber(argv[2], Window) || Window <= 0) return Usage();
  xcb_connection_t* C = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(C)) {
    std::fputs("xshot: cannot connect to the X server\n", stderr);
    xcb_disconnect(C);
    return Error;
  }
  xcb_client_message_event_t Event{};
  Event.response_type = XCB_CLIENT_MESSAGE;
  Event.format = 32;
  Event.window = xcb_window_t(Window);
  Event.type = InternAtom(C, "WM_PROTOCOLS");
  Event.data.data32[0] = InternAtom(C, "WM_DELETE_WINDOW");
  Event.data.data32[1] = XCB_CURRENT_TIME;
  xcb_void_cookie_t Cookie = xcb_send_event_checked(C, 0, xcb_window_t(Window), XCB_EVENT_MASK_NO_EVENT,
                                                    reinterpret_cast<const char*>(&Event));
  xcb_generic_error_t* Failure = xcb_request_check(C, Cookie);
  xcb_disconnect(C);
  if (Failure) {
    std::fprintf(stderr, "xshot: cannot send the close request to window %lld (X error %d)\n", Window,
                 int(Failure->error_code));
    std::free(Failure);
    return Error;
  }
  return Yes;
}

int Size(int argc, char** argv) {
  if (argc != 3) return Usage();
  QImage Image;
  if (!LoadImage(argv[2], Image)) return Error;
  std::printf("%d %d\n", Image.width(), Image.height());
  return Yes;
}

int Uniform(int argc, char** argv) {
  QRect R;
  double Percent = 0;
  if (argc < 7 || argc > 8 || !ParseRect(argv + 3, R) || !ParsePercent(argc, argv, 7, 97, Percent))
    return Usage();
  QImage Image;
  if (!LoadImage(argv[2], Image) || !CheckInside(Image, R, argv[2])) return Error;
  QHash<QRgb, int> Counts;
  for (int Y = R.top(); Y <= R.bottom(); ++Y)
    for (int X = R.left(); X <= R.right(); ++X) ++Counts[Image.pixel(X, Y)];
  QRgb Main = 0;
  int MainCount = 0;
  for (auto It = Counts.cbegin(); It != Counts.cend(); ++It)
    if (It.value() > MainCount) {
      Main = It.key();
      MainCount = It.value();
    }
  double Share = 100.0 * MainCount / (R.width() * R.height());
  bool Result = Share >= Percent;
  std::printf("uniform %s in %s: %.1f%% is #%06x (%d colours) -> %s\n", argv[2], Describe(R).c_str(), Share,
              unsigned(Main & 0xFFFFFF), int(Counts.size()), Result ? "yes" : "no");
  return Result ? Yes : No;
}

int Differ(int argc, char** argv) {
  QRect R;
  double Percent = 0;
  if (argc < 8 || argc > 9 || !ParseRect(argv + 4, R) || !ParsePercent(argc, argv, 8, 1, Percent))
    return Usage();
  QImage A, B;
  if (!LoadImage(argv[2], A) || !LoadImage(argv[3], B)) return Error;
  if (!CheckInside(A, R, argv[2]) || !CheckInside(B, R, argv[3])) return Error;
  int Changed = 0;
  for (int Y = R.top(); Y <= R.bottom(); ++Y)
    for (int X = R.left(); X <= R.right(); ++X)
      if (A.pixel(X, Y) != B.pixel(X, Y)) ++Changed;
  double Share = 100.0 * Changed / (R.width() * R.height());
  bool Result = Share > Percent;
  std::printf("differ %s %s in %s: %d pixels (%.1f%%) differ -> %s\n", argv[2], argv[3], Describe(R).c_str(),
              Changed, Share, Result ? "yes" : "no");
  return Result ? Yes : No;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string Mode = argv[1];
  if (Mode == "grab") return Grab(argc, argv);
  if (Mode == "close") return Close(argc, argv);
  if (Mode == "size") return Size(argc, argv);
  if (Mode == "uniform") return Uniform(argc, argv);
  if (Mode == "differ") return Differ(argc, argv);
  return Usage();
}
