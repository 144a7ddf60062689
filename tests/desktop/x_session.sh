#!/usr/bin/env bash
# The game in a window under a real X server (Xvfb, no window manager), played with real key
# and mouse events (xdotool): the keyboard opens the mission list and starts mission 0 (Return
# presses each screen's default button), Escape pauses the mission (the clock's digits stand
# still for 5 s), Escape resumes it (the digits move on), and closing the window ends the game.
# The ad cards are off so that the screens are the game's own. Screenshots stay in OUTPUT_DIR.
#   tests/desktop/x_session.sh build/release/skyfang OUTPUT_DIR
# Exits 77 (skipped) where Xvfb or xdotool is missing.
set -euo pipefail
game=$1
out=$2
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "x session: no $tool here, skipped"; exit 77; }
done
rm -rf "$out"
mkdir -p "$out/data"
echo '{"cards": false}' >"$out/data/ads.json"
export LP_NUM_THREADS=2

Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
xvfb=$!
game_pid=
cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$out/display")"

"$game" --data-dir "$out/data" >"$out/game.log" 2>&1 &
game_pid=$!
window=$(timeout 30 xdotool search --sync --name '^Skyfang' | head -1)
[ -n "$window" ] || { echo "x session: the game's window never showed" >&2; exit 1; }
xdotool windowfocus --sync "$window"
sleep 2

shot() {  # F12 saves a screenshot into the data folder; it is kept as $out/$1.png
  local before newest
  before=$(find "$out/data" -maxdepth 1 -name 'screenshot-*.png' | wc -l)
  xdotool key F12
  for _ in $(seq 100); do
    [ "$(find "$out/data" -maxdepth 1 -name 'screenshot-*.png' | wc -l)" -gt "$before" ] && break
    sleep 0.1
  done
  newest=$(ls -t "$out/data"/screenshot-*.png | head -1)
  mv "$newest" "$out/$1.png"
}

# The mouse moves over the window and clicks nothing: the keyboard does the rest.
xdotool mousemove --window "$window" 640 200
xdotool key Return   # the main page's default: MISSIONS
sleep 1
shot levels
xdotool key Return   # the level list's default: mission 0
sleep 12             # the loading panel, then the mission scene
xdotool key Return   # the briefing's OK
sleep 3
xdotool key Escape   # pause
sleep 1
shot paused-0
sleep 5
shot paused-5
xdotool key Escape   # resume
sleep 3
shot resumed

geometry() {  # "X Y WIDTH HEIGHT" of the game's window as the X server has it
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "$X $Y $WIDTH $HEIGHT"
}
windowed=$(geometry)
[ "$windowed" = "160 90 1280 720" ] || { echo "x session: the window opened at $windowed" >&2; exit 1; }
xdotool key F11
sleep 2
full=$(geometry)
[ "$full" = "0 0 1600 900" ] || { echo "x session: after F11 the window is at $full" >&2; exit 1; }
shot fullscreen
xdotool key F11
sleep 2
back=$(geometry)
[ "$back" = "$windowed" ] || { echo "x session: F11 again left the window at $back" >&2; exit 1; }
shot windowed

python3 - "$out" <<'PY'
import struct, sys, zlib

def pixels(path):
    data = open(path, 'rb').read()
    pos, idat = 8, b''
    while pos < len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', chunk[:10])
        elif kind == b'IDAT':
            idat += chunk
        pos += 12 + n
    assert depth == 8 and colour in (2, 6), (depth, colour)
    bpp = 4 if colour == 6 else 3
    raw, stride, rows, prev = zlib.decompress(idat), width * bpp, [], bytearray(width * bpp)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, bpp, rows

def region(path, fx0, fy0, fx1, fy1):
    width, height, bpp, rows = pixels(path)
    x0, x1, y0, y1 = int(width * fx0), int(width * fx1), int(height * fy0), int(height * fy1)
    return [rows[y][x0 * bpp:x1 * bpp] for y in range(y0, y1)], bpp

def share(path, box, test):
    rows, bpp = region(path, *box)
    px = [r[i:i + 3] for r in rows for i in range(0, len(r), bpp)]
    return sum(1 for p in px if test(p)) / len(px)

def clock(path):
    # The HUD's clock in the top middle of the screen: where its light digits are on the dark
    # face. The face's blended edge takes a shade from the scene behind it, so only the digits
    # count.
    rows, bpp = region(path, 0.44, 0.02, 0.56, 0.085)
    return bytes(1 if min(r[i:i + 3]) > 150 else 0 for r in rows for i in range(0, len(r), bpp))

out = sys.argv[1]
orange = lambda p: p[0] > 170 and 60 < p[1] < 125 and p[2] < 70
# The level list is up: its first mission's button (blue) where the main page had sky.
assert share(f'{out}/levels.png', (0.06, 0.25, 0.07, 0.35), lambda p: p[2] > p[0] + 20) > 0.9, \
    'the keyboard did not open the mission list'
# Paused: the orange Resume button of the pause panel.
assert share(f'{out}/paused-0.png', (0.56, 0.42, 0.8, 0.47), orange) > 0.8, 'Escape did not pause'
a, b, c = (clock(f'{out}/{n}.png') for n in ('paused-0', 'paused-5', 'resumed'))
assert a == b, 'the clock moved while the mission was paused'
assert b != c, 'the clock stood still after Resume'
assert share(f'{out}/resumed.png', (0.56, 0.42, 0.8, 0.47), orange) < 0.2, \
    'the pause panel stayed after Escape'
# Full screen: the picture is the display's size and the HUD's clock sits in its top middle, as
# it does in the window (laid out for the size the window really has).
assert pixels(f'{out}/fullscreen.png')[:2] == (1600, 900), 'the full-screen picture is not 1600x900'
assert pixels(f'{out}/windowed.png')[:2] == (1280, 720), 'back in the window, not 1280x720'
for name in ('fullscreen', 'windowed'):
    digits = clock(f'{out}/{name}.png')
    assert 0.03 < sum(digits) / len(digits) < 0.5, f'no clock in the top middle of {name}.png'
print('x session: the keyboard reached mission 0; paused, the clock stood still over 5 s; '
      'resumed, it moved on; F11 covered the display and gave the window back')
PY

xdotool windowclose "$window" 2>/dev/null || true
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game_pid" 2>/dev/null; then
  echo "x session: the game did not end when its window was closed" >&2
  exit 1
fi
game_pid=
echo "x session: the window closed and the game ended"
