# The Debian 12 packages that build the window, tobri-cli and their Debian package; sourced by
# the scripts.
TOBRI_PACKAGES=(
  cmake g++ make ninja-build pkg-config
  qt6-base-dev libjpeg62-turbo-dev fonts-liberation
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
