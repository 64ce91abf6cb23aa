# Sourced by the installer's script tests, which set `home`.
# Every file, link and folder below the home with a digest of each file, except the caches the
# desktop's refresh tools rebuild (MIME database, desktop entry cache) and their folders.
state() {
  (cd "$home" || exit
   prune=(\( -path ./.cache -o -path ./.local/share/mime \) -prune -o)
   find . -mindepth 1 "${prune[@]}" -print \
     | grep -v -e '/mimeinfo.cache$' -e '^\./\.local$' -e '^\./\.local/share$' \
               -e '^\./\.local/share/applications$' | sort
   find . -mindepth 1 "${prune[@]}" -type f ! -name mimeinfo.cache -printf '%p %m\n' | sort
   find . -mindepth 1 "${prune[@]}" -type f ! -name mimeinfo.cache -print0 | xargs -0 -r md5sum | sort)
}
