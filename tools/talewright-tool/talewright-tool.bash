# Bash completion of talewright-tool: its commands, each command's options and their values,
# and the files that fit each argument (.mud games, .ini scripts, .ski skins and skin files).
# bash-completion loads it the first time talewright-tool is completed.

# Each command's options; a test compares them, and the commands, with the tool's --help.
_talewright_tool_options() {
  case $1 in
    check) echo -- ;;
    export-web) echo --engine ;;
    get) echo --int --bool --exists -- ;;
    graph) echo --format ;;
    play) echo --script ;;
    skin-pack) echo --plain ;;
  esac
}

# The files that fit argument number $2 (options and their values not counted) of command $1.
_talewright_tool_files() {
  case $1:$2 in
    check:1 | get:1 | graph:1) _filedir '@(mud|ini)' ;;
    export-web:1) _filedir mud ;;
    export-web:2) _filedir -d ;;
    play:1 | decode:1 | encode:2) _filedir mud ;;
    encode:1 | decode:2) _filedir ini ;;
    skin-check:1 | skin-pack:1) _filedir '@(ski|ini)' ;;
    skin-pack:2 | skin-unpack:1) _filedir ski ;;
    skin-unpack:2) _filedir ;;
  esac
  # Anything else is a section, a key, a default or a passphrase: nothing to offer.
}

_talewright_tool() {
  local cur prev words cword split
  _init_completion -s || return

  local commands='check decode encode export-web get graph key play skin-check skin-pack skin-unpack'
  if ((cword == 1)); then
    if [[ $cur == -* ]]; then
      mapfile -t COMPREPLY < <(compgen -W '--help --version' -- "$cur")
    else
      mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")
    fi
    return
  fi

  local command=${words[1]}
  case $prev in
    --format)
      mapfile -t COMPREPLY < <(compgen -W 'dot svg' -- "$cur")
      return
      ;;
    --bool)
      mapfile -t COMPREPLY < <(compgen -W '0 1' -- "$cur")
      return
      ;;
    --int) return ;;
    --script)
      _filedir
      return
      ;;
    --engine)
      _filedir -d
      return
      ;;
  esac
  $split && return

  # Count the arguments before this one, leaving out options and their values; "--" ends the
  # options; a lone "-" is standard input or output, an argument like any other.
  local i position=1 options_end=false
  for ((i = 2; i < cword; i++)); do
    if ! $options_end; then
      case ${words[i]} in
        --)
          options_end=true
          continue
          ;;
        --int | --bool | --format | --script | --engine)
          i=$((i + 1))
          continue
          ;;
        -?*) continue ;;
      esac
    fi
    position=$((position + 1))
  done

  if ! $options_end && [[ $cur == -* ]]; then
    local options
    options="$(_talewright_tool_options "$command")"
    ((cword == 2)) && options+=' --help'
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    return
  fi
  _talewright_tool_files "$command" "$position"
} && complete -F _talewright_tool talewright-tool
