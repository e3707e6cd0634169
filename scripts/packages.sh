# The Debian 12 packages that build the window, tobri-cli and their Debian package; sourced by
# the scripts.
TOBRI_PACKAGES=(
  cmake g++ make ninja-build pkg-config ccache
  qt6-base-dev libjpeg62-turbo-dev
  # The fonts the window is drawn in: Liberation for the layout's Times New Roman, Arial and
  # Courier New, DejaVu Sans for what names no font (message boxes, most labels and buttons).
  # Without DejaVu, fontconfig answers sans-serif with Liberation Mono.
  fonts-liberation fonts-dejavu-core
  libcli11-dev nlohmann-json3-dev libgmp-dev libssl-dev
  scdoc dpkg-dev
  # CPack's DEB generator finds the binaries whose libraries it lists with file(1).
  file
)
# Beside them, what the tests, the benchmarks and the checks of the package need.
TOBRI_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool
  desktop-file-utils man-db appstream lintian
)

# Installs whatever of TOBRI_PACKAGES (and the extra names given) is missing.
tobri_install_packages() {
  local missing=()
  for package in "${TOBRI_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Sets TOBRI_CMAKE_LAUNCHER to cmake's option for ccache when ccache is on the PATH (call it after
# installing): a file compiled alike before, in any clone, is then taken from the cache. Paths
# under the clone are hashed relative to it and its folder is left out of the hash (the debug
# information then names the folder of the build that filled the entry), so that a clone
# elsewhere finds the same entries; the sloppiness lets ccache cache the files that use a
# precompiled header.
tobri_use_ccache() {
  TOBRI_CMAKE_LAUNCHER=()
  command -v ccache >/dev/null || return 0
  TOBRI_CMAKE_LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
  export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
}

# Configures build/ for the window with warnings as errors: the same compile command for every
# production file whether tests are built or not (pass -DTOBRI_TESTS=ON|OFF), so that the test
# command after the run command compiles only the tests. Call it after tobri_use_ccache.
tobri_configure_window_build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${TOBRI_CMAKE_LAUNCHER[@]}" \
    -DTOBRI_WERROR=ON -DTOBRI_WINDOW=ON -DTOBRI_STRESS_TESTS=OFF -DTOBRI_BENCH=OFF "$@"
}
