# Sourced by ./play and ./test: makes sure the Debian packages the build needs are installed.
# As root it runs `apt-get update` once and installs just the missing ones; as another user it
# prints the one command to run and stops.

TIDECROWN_PLAY_PACKAGES=(
  cmake ninja-build g++ pkg-config
  nlohmann-json3-dev libfmt-dev nettle-dev libarchive-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev librsvg2-dev fonts-dejavu-core fonts-lato
)
TIDECROWN_TEST_PACKAGES=(
  "${TIDECROWN_PLAY_PACKAGES[@]}"
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  xvfb xauth python3
)

tidecrown_missing_packages() {
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      printf '%s\n' "$pkg"
    fi
  done
}

tidecrown_ensure_packages() {
  local missing
  mapfile -t missing < <(tidecrown_missing_packages "$@")
  if [ "${#missing[@]}" -eq 0 ]; then
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
}
