# Sourced by scripts/test and scripts/demo: the private Wine prefix and a private X display.
# Expects $root (the repository) to be set.

export WINEPREFIX="$root/build/wine/prefix"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

t7_started_xvfb=
t7_started_wineserver=

# Creates the 32-bit prefix once; later runs reuse it.
t7_prepare_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    wineboot -i >/dev/null 2>&1
    wineserver -w
    # A crashing program ends instead of waiting for a debugger dialog nobody can click.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    wine reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f >/dev/null 2>&1
    wineserver -w
  fi
  t7_link_cjk_font
}

# Chinese texts need a font with ideographs behind the dialog font, as a Chinese Windows has:
# links Debian's WenQuanYi Micro Hei behind DejaVu Sans, the face "MS Shell Dlg" resolves to
# in a prefix without Wine's own fonts. Edit controls lay their text out with Uniscribe,
# which does not follow font links: for a script the face lacks it takes the script's
# fallback face, so WenQuanYi Micro Hei is also the fallback of the Han script (tag "hani",
# the value named by the tag's hex number). Once per prefix.
t7_link_cjk_font() {
  grep -q '^"DejaVu Sans"=str(7):"wqy-microhei' "$WINEPREFIX/system.reg" 2>/dev/null &&
    grep -q '^"696e6168"="WenQuanYi Micro Hei"' "$WINEPREFIX/user.reg" 2>/dev/null && return 0
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
    /v 'DejaVu Sans' /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Uniscribe\Fallback' \
    /v 696e6168 /t REG_SZ /d 'WenQuanYi Micro Hei' /f >/dev/null 2>&1
  wineserver -w
}

# An audio device for the tests: ALSA's null device, which takes the sound and plays nothing
# (Wine plays through it at about four times the real pace). Without a device every sound
# fails at once, and a sound that blocks the program could not be told from one that does not.
t7_null_audio() {
  local conf="$root/build/wine/alsa-null.conf"
  mkdir -p "$(dirname "$conf")"
  printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$conf"
  export ALSA_CONFIG_PATH="$conf"
}

# t7_fresh_copy FROM TO: TO made afresh as a copy of the built folder FROM, without the
# Profile folder a run of the programs leaves beside them.
t7_fresh_copy() {
  rm -rf "$2" && mkdir -p "$2" && cp -a "$1/." "$2/" && rm -rf "$2/Profile"
}

# Lets WenQuanYi Micro Hei stand in for SimSun, the face the setup program's Chinese wizard
# asks for. Only for the setup program's prefix: with it in the shared prefix, the
# configurator's Apply (the one with the progress window) no longer reached the virtual mouse.
t7_replace_simsun() {
  local face
  for face in SimSun '宋体'; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ \
      /d 'WenQuanYi Micro Hei' /f >/dev/null 2>&1
  done
  wineserver -w
}

# True when display N is up and is the X server of process PID: two runs starting at once pick
# the same number, and the server that lost the lock still runs for a moment beside the socket
# of the one that won; the lock holds the winner's pid.
t7_owns_display() {
  [ -e "/tmp/.X11-unix/X$1" ] && [ "$(tr -d ' \n' <"/tmp/.X$1-lock" 2>/dev/null)" = "$2" ]
}

# Starts Xvfb on the first free display number from 90 and waits for its socket.
t7_start_xvfb() {
  local size=${1:-1280x1024x24} n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "$size" -nolisten tcp >/dev/null 2>&1 &
    t7_started_xvfb=$!
    local i
    for i in $(seq 1 100); do
      t7_owns_display "$n" "$t7_started_xvfb" && { export DISPLAY=":$n"; return 0; }
      kill -0 "$t7_started_xvfb" 2>/dev/null || break
      sleep 0.1
    done
    kill "$t7_started_xvfb" 2>/dev/null
    t7_started_xvfb=
  done
  echo "cannot start Xvfb" >&2
  return 1
}

# Keeps one wine server alive for the whole run, so each program starts quickly.
t7_start_wineserver() {
  wineserver -p >/dev/null 2>&1 && t7_started_wineserver=1
}

t7_stop_all() {
  if [ -n "$t7_started_wineserver" ]; then
    wineserver -k >/dev/null 2>&1
    t7_started_wineserver=
  fi
  if [ -n "$t7_started_xvfb" ]; then
    kill "$t7_started_xvfb" 2>/dev/null
    wait "$t7_started_xvfb" 2>/dev/null
    t7_started_xvfb=
  fi
}
