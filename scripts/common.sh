# Shared by the scripts in this folder: installing packages, building, and running without a display.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# install_packages LIST: installs those packages named in the file that are missing.
install_packages() {
    if ! command -v dpkg-query >/dev/null; then
        echo "This is not a Debian system: install the equivalents of $1 by hand." >&2
        return
    fi
    local package missing=() as_root=()
    for package in $(grep -v '^#' "$1"); do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    echo "Installing ${missing[*]}" >&2
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    install_packages "$root/scripts/packages.txt"
    (cd "$root" && cmake --preset "$preset" --log-level=WARNING >/dev/null &&
        cmake --build --preset "$preset" ${1:+--target "$@"} >&2)
}

# on_private_display COMMAND...: runs it on a virtual screen with a window manager and throw-away settings. With
# PRIVATE_SCREEN_FOLDER set, the server keeps the screen's pixels in the file Xvfb_screen0 there, to be read from
# outside.
on_private_display() {
    local home status=0 server='-screen 0 1600x1000x24 -noreset'
    home=$(mktemp -d)
    [[ -n ${PRIVATE_SCREEN_FOLDER:-} ]] && server+=" -fbdir $PRIVATE_SCREEN_FOLDER"
    XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home QT_QPA_PLATFORM=xcb \
        xvfb-run --auto-servernum --server-args="$server" bash -c '
            openbox --startup "touch $XDG_RUNTIME_DIR/ready" >/dev/null 2>&1 &
            for _ in $(seq 100); do [[ -e $XDG_RUNTIME_DIR/ready ]] && break; sleep 0.1; done
            exec "$@"' bash "$@" || status=$?
    rm -rf "$home"
    return $status
}
