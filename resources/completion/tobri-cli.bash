# bash completion for tobri-cli: pages, buttons, options and the values of choice options.
# Everything is read from the program's own --help, so it always matches the program it runs.

# The help of `tobri-cli [PAGE]`, one section per line group: "section<TAB>first words".
_tobri_cli_help() {
  "$@" --help 2>/dev/null | awk '
    /^[A-Za-z]+:$/ { section = tolower($0); next }
    /^  [^ ]/ { print section "\t" $1 "\t" $2 }'
}

_tobri_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local cli=${COMP_WORDS[0]} page="" button="" i help
  COMPREPLY=()

  # The page is the first word that is no option; the button the first plain word after it
  # that is no option's value.
  for ((i = 1; i < COMP_CWORD; i++)); do
    local word=${COMP_WORDS[i]}
    if [[ -z $page ]]; then
      [[ $word == -* ]] || page=$word
    elif [[ $word == -* ]]; then
      [[ $word == --json || $word == -h || $word == --help ]] || ((i++))
    else
      button=$word
    fi
  done

  if [[ -z $page ]]; then
    help=$(_tobri_cli_help "$cli")
    COMPREPLY=($(compgen -W "$(awk -F'\t' '$1 == "subcommands:" { print $2 }' <<<"$help") \
      --help --version" -- "$cur"))
    return
  fi

  help=$(_tobri_cli_help "$cli" "$page")
  # A choice option's value: --blocks TEXT:{1,2}.
  if [[ $prev == --* && $prev != --json && $prev != --check && $prev != --help ]]; then
    local values
    values=$(awk -F'\t' -v option="$prev" '$2 == option { print $3 }' <<<"$help" |
      sed -n 's/.*:{\(.*\)}.*/\1/p' | tr ',' ' ')
    [[ -n $values ]] && COMPREPLY=($(compgen -W "$values" -- "$cur"))
    return
  fi

  local options buttons="" files=()
  options=$(awk -F'\t' '$1 == "options:" { n = split($2, names, ","); print names[n] }' <<<"$help")
  if [[ -z $button && $cur != -* ]]; then
    local positional
    positional=$(awk -F'\t' '$1 == "positionals:" { print $3 }' <<<"$help")
    buttons=$(sed -n 's/.*:{\(.*\)}.*/\1/p' <<<"$positional" | tr ',' ' ')
    # A positional without a list of values is a file (batch FILE).
    [[ -n $positional && -z $buttons ]] && files=($(compgen -f -- "$cur"))
  fi
  COMPREPLY=("${files[@]}" $(compgen -W "$buttons $options" -- "$cur"))
}

complete -F _tobri_cli tobri-cli
