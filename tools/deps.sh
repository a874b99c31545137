# Sourced by run.sh and test.sh: Debian packages the build and the tests need.
QUARN_PACKAGES="cmake ninja-build g++ clang libclang-rt-14-dev pkg-config qt6-base-dev libgl-dev libfreetype-dev libfontconfig-dev
 fonts-arphic-uming qt6-translations-l10n libgtest-dev libbenchmark-dev libmodbus-dev
 desktop-file-utils"
# llvm-symbolizer: readable stacks in sanitizer reports
QUARN_PACKAGES="$QUARN_PACKAGES llvm"
# gio: the desktop tests open projects through the desktop's own launcher
QUARN_PACKAGES="$QUARN_PACKAGES libglib2.0-bin"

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
    # shellcheck disable=SC2046
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release $(quarn_launcher) >/dev/null
    cmake --build build/release -j "$(nproc)"
}

# ccache when it is installed; the build needs none.
quarn_launcher() {
    if command -v ccache >/dev/null 2>&1; then
        echo "-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
    fi
}

# The tests with the address, leak and undefined-behaviour sanitizers, in build/asan.
quarn_build_asan() {
    # shellcheck disable=SC2046
    CC=clang CXX=clang++ cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG" -DQUARN_SANITIZE=ON -DQUARN_BENCH=OFF \
        $(quarn_launcher) >/dev/null
    cmake --build build/asan -j "$(nproc)"
}

# What makes any sanitizer report fail the test that meets it.
quarn_sanitizer_env() {
    export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
}
