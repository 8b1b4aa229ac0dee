# The project's own Wine prefixes, sourced by every tool that makes, uses or
# removes one. The tools touch no prefix but their own: one is made under
# build/, or where VANTREL_PREFIX names, and marked as the project's
# (.vantrel-prefix) the moment its folder is made, before Wine writes
# anything into it; its making ended once it holds .vantrel-made. Only a
# marked folder is ever emptied, made anew or removed, and only its Wine
# server is ever ended.
#
# WINEPREFIX names the user's own prefix, with their programs and files in
# it: the tools never use it, so that they can neither remove it nor write
# their settings into it. A tool started with one set says so once, on
# standard error, and keeps it from everything it starts.

# Says that the caller's WINEPREFIX is left alone, naming the tool ($1) and
# the prefix used instead ($2), and unsets it.
leave_user_prefix() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  [ "$WINEPREFIX" = "$2" ] ||
    echo "$1: WINEPREFIX=$WINEPREFIX is your own Wine prefix and is left as it is: the project's tools use prefixes of their own ($2; VANTREL_PREFIX names others)" >&2
  unset WINEPREFIX
}

# Whether folder $1 is a prefix of the project's.
is_project_prefix() {
  [ -f "$1/.vantrel-prefix" ] || [ -f "$1/.vantrel-made" ]
}

# Takes folder $1 for a prefix of the project's: one that is not there yet,
# or is empty, is made and marked at once; one that is marked already is the
# project's. Any other folder is somebody else's: it is refused, saying so,
# with status 1, and nothing in it changes.
claim_prefix() {
  local prefix=$1
  is_project_prefix "$prefix" && return 0
  if [ -e "$prefix" ] || [ -L "$prefix" ]; then
    if [ ! -d "$prefix" ] || [ -n "$(ls -A "$prefix")" ]; then
      echo "wine.sh: $prefix holds files that the project did not put there (it has no .vantrel-prefix), so it is left as it is; name another folder with VANTREL_PREFIX, or remove this one yourself" >&2
      return 1
    fi
  fi
  mkdir -p "$prefix"
  : >"$prefix/.vantrel-prefix"
}

# Removes a prefix of the project's ($1), never across a mount; a folder
# without the mark is refused with status 1.
remove_prefix() {
  if ! is_project_prefix "$1"; then
    echo "wine.sh: $1 is not a prefix of the project's (it has no .vantrel-prefix); not removing it" >&2
    return 1
  fi
  rm -rf --one-file-system -- "$1"
}
