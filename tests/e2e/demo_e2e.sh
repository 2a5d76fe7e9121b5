#!/usr/bin/env bash
# End-to-end test of the demo program on a virtual X server, with real input:
# xdotool moves the pointer, clicks the buttons and a grid's cells and types
# through XTEST; xshot grabs the window and checks regions of the pictures.
#
#   demo_e2e.sh PATH/TO/smartgrid-demo [PATH/TO/xshot]
#
# The pictures stay in $E2E_OUT (default ./e2e-demo), so a failure can be
# looked at. Every wait polls with a timeout; nothing sleeps for long.
set -uo pipefail

DEMO=$(realpath "${1:?usage: demo_e2e.sh PATH/TO/smartgrid-demo [PATH/TO/xshot]}")
XSHOT=$(realpath "${2:-$(dirname "$DEMO")/../tests/xshot}")
OUT=${E2E_OUT:-$PWD/e2e-demo}
rm -rf "$OUT" && mkdir -p "$OUT" || exit 1
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$OUT/runtime"
mkdir -m 0700 -p "$XDG_RUNTIME_DIR"

XVFB_PID=""
DEMO_PID=""
cleanup() {
  if [ -n "$DEMO_PID" ]; then kill "$DEMO_PID" 2>/dev/null; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null; fi
  wait 2>/dev/null
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "pictures and logs kept in $OUT"
  if [ -s "$OUT/demo.log" ]; then echo "--- demo output:"; cat "$OUT/demo.log"; fi
  exit 1
}
step() { echo "== $*"; }

# poll SECONDS WHAT COMMAND...: runs COMMAND every 0.1 s until it succeeds.
poll() {
  local limit=$1 what=$2
  shift 2
  local deadline=$((SECONDS + limit))
  until "$@" >"$OUT/poll.txt" 2>&1; do
    if ((SECONDS >= deadline)); then
      cat "$OUT/poll.txt"
      fail "timed out after ${limit} s waiting for $what"
    fi
    sleep 0.1
  done
}

# The server picks a free display itself (-displayfd), so parallel runs never collide.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$OUT/display" 2>"$OUT/xvfb.log" &
  XVFB_PID=$!
  poll 15 "the virtual X server" test -s "$OUT/display"
  export DISPLAY=":$(head -n1 "$OUT/display")"
}

# --- The form's layout, in its own client pixels as its description stores it.
# The group box's client area starts 2 pixels in and 18 down; a grid's client
# area 1 pixel inside its border, its cells below a 30-pixel header and right
# of a 20-pixel gutter; rows and columns are 30 and 80 pixels.
FORM_WIDTH=496
FORM_HEIGHT=439
FORM_GUTTER=(77 57 15 140)       # the form's grid: row numbers 1 to 5
FRAME_GUTTER=(53 61 15 140)      # the frame's grid, at (50, 28) on the frame at (0, 0)
FORM_GRID_EDGE=(396 40 28 200)   # right part of the form's grid, inside the frame but right of its grid
LABEL=(206 268 103 14)           # "It's OK with Form"
BUTTON2_AREA=(284 356 75 25)
BUTTON1_AT=(225 368)
BUTTON2_AT=(321 368)
FRAME_CELL_1_1=(155 92 72 24)    # inside cell (1, 1) of the frame's grid
FRAME_CELL_1_1_AT=(191 104)
FRAME_CELL_2_3_AT=(271 164)

# Stored positions scale with the form when the screen's density is not 96 dpi.
scaled() {
  local v
  for v in "$@"; do printf '%s ' $((v * WIDTH / FORM_WIDTH)); done
}

click() {  # click X Y, in the form's client pixels
  local p
  read -r -a p <<<"$(scaled "$1" "$2")"
  xdotool mousemove --sync $((X + p[0])) $((Y + p[1])) click 1 || fail "xdotool cannot click at $1,$2"
}

grab() { "$XSHOT" grab "$OUT/$1.png" "$WID" || fail "cannot grab the demo's window"; }
shot() { echo "$OUT/$1.png"; }
uniform() { "$XSHOT" uniform "$(shot "$1")" $(scaled "${@:2:4}") ${6:+"$6"}; }
differ() { "$XSHOT" differ "$(shot "$1")" "$(shot "$2")" $(scaled "${@:3:4}"); }

# settle NAME WHAT CHECK ARGS...: grabs NAME.png again until CHECK NAME ARGS... holds.
settle() {
  local name=$1 what=$2
  shift 2
  local deadline=$((SECONDS + 10))
  while :; do
    grab "$name"
    if "$1" "$name" "${@:2}" >"$OUT/$name.txt" 2>&1; then
      cat "$OUT/$name.txt"
      return 0
    fi
    if ((SECONDS >= deadline)); then
      cat "$OUT/$name.txt"
      fail "$what (see $(shot "$name"))"
    fi
    sleep 0.1
  done
}

not_uniform() { if uniform "$@" 99.5; then return 1; fi; return 0; }
is_uniform() { uniform "$@" 99; }
differs() { differ "$@"; }
differs_from() { differ "$2" "$1" "${@:3}"; }  # differs_from NEW OLD REGION, for settle
same() { if differ "$@"; then return 1; fi; return 0; }

expect() {  # expect WHAT CHECK ARGS...
  local what=$1
  shift
  "$@" || fail "$what"
}

# --- Start
for TOOL in Xvfb xdotool xprop; do command -v "$TOOL" >/dev/null || fail "$TOOL is needed (scripts/setup installs it)"; done
[ -x "$XSHOT" ] || fail "no xshot helper at $XSHOT"
start_xvfb
step "display $DISPLAY; starting $DEMO"
"$DEMO" >"$OUT/demo.log" 2>&1 &
DEMO_PID=$!
WID=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' | head -n1)
[ -n "$WID" ] || fail "no visible window named Form1 appeared"
eval "$(xdotool getwindowgeometry --shell "$WID")"
step "window $WID at $X,$Y, ${WIDTH}x${HEIGHT}"
xdotool windowfocus --sync "$WID" || fail "cannot give the window the keyboard focus"

step "the window carries the program's icon in every size"
ICON=$(xprop -len 100000000 -id "$WID" _NET_WM_ICON 2>&1 | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
for S in 16 32 48 64 96 128 256; do
  case "$ICON" in *"Icon ($S x $S)"*) ;; *) fail "no ${S}x${S} image in the window icon (found: ${ICON:-none})" ;; esac
done

step "the form shows its grid and label, no frame"
settle form "the form's grid never showed its row numbers" not_uniform "${FORM_GUTTER[@]}"
expect "the label's text is missing" not_uniform form "${LABEL[@]}"
expect "something is drawn where the frame's grid will be" is_uniform form "${FRAME_GUTTER[@]}"

step "Call Frame puts the frame's grid over the form's top-left corner"
click "${BUTTON1_AT[@]}"
settle frame "the frame's grid never showed its row numbers" not_uniform "${FRAME_GUTTER[@]}"
expect "the label is still visible" differs form frame "${LABEL[@]}"
expect "the form's grid is still visible" differs form frame "${FORM_GRID_EDGE[@]}"
expect "the CloseFrame button changed (covered?)" same form frame "${BUTTON2_AREA[@]}"

step "typing into the frame's grid"
click "${FRAME_CELL_1_1_AT[@]}"
xdotool type --delay 30 "42" || fail "xdotool cannot type"
click "${FRAME_CELL_2_3_AT[@]}"   # moves the current cell away: cell (1, 1) shows its text alone
settle typed "the typed text never appeared in cell (1, 1)" differs_from frame "${FRAME_CELL_1_1[@]}"

step "CloseFrame frees the frame: the form's grid and label are back"
click "${BUTTON2_AT[@]}"
settle closed "the frame's grid is still shown" is_uniform "${FRAME_GUTTER[@]}"
expect "the label did not come back" same form closed "${LABEL[@]}"
expect "the form's grid changed" same form closed "${FORM_GUTTER[@]}"

step "Call Frame again shows a new frame with an empty grid"
click "${BUTTON1_AT[@]}"
settle again "the new frame's grid never showed" not_uniform "${FRAME_GUTTER[@]}"
expect "the new frame's cell (1, 1) is not empty" same frame again "${FRAME_CELL_1_1[@]}"

step "closing the window ends the program with exit code 0"
"$XSHOT" close "$WID" || fail "cannot send the close request"
poll 15 "the program to end after its window was closed" bash -c "! kill -0 $DEMO_PID 2>/dev/null"
wait "$DEMO_PID"
CODE=$?
DEMO_PID=""
[ "$CODE" -eq 0 ] || fail "the program ended with exit code $CODE"

step "--screenshot writes a PNG of the main form and ends the program"
timeout 30 "$DEMO" --screenshot "$OUT/screenshot.png" >"$OUT/demo.log" 2>&1
CODE=$?
[ "$CODE" -eq 0 ] || fail "--screenshot ended with exit code $CODE"
[ -s "$OUT/screenshot.png" ] || fail "--screenshot wrote no picture"
SIZE=$("$XSHOT" size "$OUT/screenshot.png") || fail "the screenshot is not a readable PNG"
[ "$SIZE" = "$WIDTH $HEIGHT" ] || fail "the screenshot is $SIZE, the window ${WIDTH}x${HEIGHT}"
expect "the screenshot shows no grid" not_uniform screenshot "${FORM_GUTTER[@]}"

step "--screenshot into a directory that does not exist fails"
timeout 30 "$DEMO" --screenshot "$OUT/no-such-dir/screenshot.png" >"$OUT/demo.log" 2>&1
CODE=$?
[ "$CODE" -ne 0 ] || fail "an unwritable screenshot still gave exit code 0"
grep -q "screenshot" "$OUT/demo.log" || fail "an unwritable screenshot was not reported"

echo "PASS"
