# bash completion for minihost                                         -*- shell-script -*-

# The options that take a value, whose value is not the command.
_minihost_takes_value()
{
    case $1 in
        --as | --under | --to | --settings | --param) return 0 ;;
    esac
    return 1
}

_minihost()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=""
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    # "=" breaks words for readline: --to=FILE arrives as "--to" "=" "FILE".
    if [[ $cur == = ]]; then
        cur=""
    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi
    COMPREPLY=()

    # The command is the first word that is neither an option nor an option's value.
    local command="" ended="" i word
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -z $ended && $word == -- ]]; then
            ended=1
        elif [[ -z $ended && $word == -* ]]; then
            if _minihost_takes_value "$word"; then
                [[ ${COMP_WORDS[i + 1]} == = ]] && ((i++))
                ((i++))
            fi
        elif [[ -z $command ]]; then
            command=$word
        fi
    done

    case $prev in
        --as | --under | --param)
            # Names and NAME=VALUE: nothing to offer, not even files.
            compopt +o default 2>/dev/null
            return
            ;;
        --to | --settings)
            return
            ;;
    esac

    if [[ -z $command && (-n $ended || $cur != -*) ]]; then
        mapfile -t COMPREPLY < <(compgen -W "create import import-kicad export list run demo
                                             open" -- "$cur")
        return
    fi
    if [[ -z $ended && $cur == -* ]]; then
        local options="-h --help --"
        case $command in
            import) options+=" --as --under" ;;
            import-kicad) options+=" --as" ;;
            export) options+=" --to" ;;
            run) options+=" --settings --param --batch" ;;
        esac
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi
    if [[ $command == demo ]]; then
        compopt -o dirnames +o default 2>/dev/null
    fi
    # Databases, sheet files and projects: readline's own file completion.
}

complete -o default -F _minihost minihost
