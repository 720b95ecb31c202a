# Debian 12 packages Horolan needs to build, test, package and run; sourced by the scripts that build.
HOROLAN_PACKAGES=(
    build-essential cmake ninja-build pkg-config git
    qtbase5-dev qttools5-dev qttools5-dev-tools qttranslations5-l10n
    qtkeychain-qt5-dev libsodium-dev libpoppler-qt5-dev
    qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
    qtkeychain-qt6-dev libpoppler-qt6-dev
    libcpp-httplib-dev libsqlite3-dev libhpdf-dev nlohmann-json3-dev libssl-dev zlib1g-dev libbrotli-dev
    clang libclang-rt-14-dev
    xvfb xauth x11-apps imagemagick dunst faketime
    nginx openssl
    dbus dbus-x11 gnome-keyring libsecret-tools
    at-spi2-core python3-gi gir1.2-atspi-2.0 python3-icalendar
    orca openbox xdotool stress-ng
    libreoffice-calc-nogui
    appstream desktop-file-utils dpkg-dev file lintian clang-format
    poppler-utils ghostscript fonts-dejavu-core
    g++-mingw-w64-x86-64-posix wine wine64 nsis dpkg-dev
)

# Installs what is missing, as root or through sudo; packages named as arguments too.
horolan_install_packages() {
    local missing=()
    for p in "${HOROLAN_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}
