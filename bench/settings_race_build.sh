# Sourced by the settings sweeps: builds bench/settings_save_race.cpp against
# a tree's release libraries, so that each build's saves and loads are the
# ones measured.
#   build_settings_race <tree> <output>
build_settings_race() {
  local tree=$1 libs=() qt
  qt=$(pkg-config --cflags --libs Qt6Widgets)
  for layer in app run catalogue display encodings rda cathelpers marc normalize charsets chardata platform; do
    libs+=("$tree/build/release/src/$layer/libtamsel_$layer.a")
  done
  # shellcheck disable=SC2086
  c++ -O2 -std=c++20 -fPIC -I"$tree/src" bench/settings_save_race.cpp "${libs[@]}" -lodbc -lodbcinst $qt -o "$2"
}
