# The program as users build it, for the scripts that start it (scripts/run,
# tools/screenshots.sh): sourced by bash after scripts/lib/packages.sh, from
# the top of the source tree.
#
#   build_program
#       Installs the build packages that are missing, then builds Quorvel
#       (Release, without the tests) into build/. The program is
#       build/quorvel.

build_program() {
    ensure_packages "${BUILD_PACKAGES[@]}"
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=OFF >/dev/null
    cmake --build build --target quorvel
}
