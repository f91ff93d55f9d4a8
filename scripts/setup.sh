# Sourced by the other scripts: installs the Debian packages the build needs,
# and those a script lists in extra_packages (when run as root), then
# configures (with the script's cmake_options) and builds in build/. A
# script may define before_configure and before_build, run at those points.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

packages=(cmake make g++ libgtest-dev git zip ${extra_packages[@]+"${extra_packages[@]}"})
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
if ((${#missing[@]} > 0)); then
    if [[ $(id -u) -ne 0 ]]; then
        echo "setup: missing Debian packages: ${missing[*]} (run as root to install them)" >&2
        exit 1
    fi
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

if declare -F before_configure > /dev/null; then before_configure; fi
cmake -S . -B build -DMKLAUNCH_WERROR=ON ${cmake_options[@]+"${cmake_options[@]}"}
if declare -F before_build > /dev/null; then before_build; fi
cmake --build build -j"$(nproc)"
