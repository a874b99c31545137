# Sourced by run.sh and test.sh: Debian packages the build and the tests need.
QUARN_PACKAGES="cmake ninja-build g++ clang libclang-rt-14-dev pkg-config qt6-base-dev libgl-dev libfreetype-dev libfontconfig-dev
 fonts-arphic-uming qt6-translations-l10n libgtest-dev libbenchmark-dev libmodbus-dev
 desktop-file-utils"

quarn_install() {
    local missing=()
    for p in $QUARN_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" = 0 ]; then
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
    else
        echo "Missing packages. Run as root:"
        echo "  apt-get install -y ${missing[*]}"
        exit 1
    fi
}

quarn_build() {
    quarn_install
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build/release -j "$(nproc)"
}
