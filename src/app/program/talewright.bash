# Bash completion of talewright: game files (.mud), and the options, which count only first.
# bash-completion loads it the first time talewright is completed.
_talewright() {
  # shellcheck disable=SC2034  # _init_completion sets all four; words is not needed here
  local cur prev words cword
  _init_completion || return

  if [[ $prev == --screenshot ]]; then
    _filedir png
    return
  fi
  if ((cword == 1)) && [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W '--screenshot --help --version' -- "$cur")
    return
  fi
  _filedir mud
} && complete -F _talewright talewright
