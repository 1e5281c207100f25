#!/usr/bin/env bash
# pulse-session.sh start|stop|env — a private PulseAudio server for audio tests,
# with one 5.1 null sink "surround51" whose monitor tests can record. Runs in a
# runtime directory under the build tree, so it never meets a user's server.
#   start: starts the server (once) and waits until it answers
#   stop:  stops it
#   env:   prints the PULSE_SERVER setting that reaches it
set -euo pipefail
: "${BRAVA_BUILD_ROOT:=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build}"
dir="$BRAVA_BUILD_ROOT/pulse"
server="unix:$dir/run/pulse/native"
pulse_env=(env HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" PULSE_SERVER="$server")

answers() { "${pulse_env[@]}" pactl info >/dev/null 2>&1; }

case "${1:-}" in
    start)
        command -v pulseaudio >/dev/null || { echo "pulseaudio is not installed" >&2; exit 1; }
        answers && exit 0
        mkdir -p "$dir/home" "$dir/run"
        chmod 700 "$dir/run"
        cat > "$dir/test.pa" <<'PA'
load-module module-native-protocol-unix auth-anonymous=1
load-module module-null-sink sink_name=surround51 channels=6 channel_map=front-left,front-right,front-center,lfe,rear-left,rear-right sink_properties=device.description=Surround51
set-default-sink surround51
PA
        "${pulse_env[@]}" pulseaudio -D -n -F "$dir/test.pa" --exit-idle-time=-1 --disallow-exit \
            --log-target=file:"$dir/pulse.log" </dev/null >/dev/null 2>&1 || true
        for _ in $(seq 50); do
            if answers; then
                # The null sink renders in blocks of up to two seconds unless a
                # reader asks for less: a recorder that stays on its monitor
                # (and ends with the server) lets a test's recorder have its
                # first samples at once.
                "${pulse_env[@]}" parec -d surround51.monitor --latency-msec=20 --raw \
                    </dev/null >/dev/null 2>&1 &
                exit 0
            fi
            sleep 0.1
        done
        echo "pulseaudio did not start; see $dir/pulse.log" >&2
        exit 1 ;;
    stop)
        "${pulse_env[@]}" pulseaudio --kill </dev/null >/dev/null 2>&1 || true ;;
    env)
        echo "PULSE_SERVER=$server" ;;
    *) echo "usage: $0 start|stop|env" >&2; exit 2 ;;
esac
