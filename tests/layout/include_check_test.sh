#!/usr/bin/env bash
# The include check on small made-up trees: what it must let pass and what it must refuse.
set -u
check=${1:?usage: include_check_test.sh INCLUDE_CHECK}
failures=0

# expect <pass|fail> <file> <included header>
expect() {
    local want=$1 file=$2 header=$3 tree got
    tree=$(mktemp -d)
    mkdir -p "$tree/$(dirname "$file")"
    printf '#include <vector>\n#include "%s"\n' "$header" >"$tree/$file"
    if bash "$check" "$tree" >/dev/null; then got=pass; else got=fail; fi
    rm -rf "$tree"
    if [[ $got != "$want" ]]; then
        echo "expected $want: $file including $header, got $got"
        failures=$((failures + 1))
    fi
}

expect pass server/pages/pages.cpp server/domain/comparison.h
expect pass server/api/service.cpp server/http/handler.h
expect pass server/store/pg/pg_store.cpp server/store/store.h
expect pass cli/stress/gpu/gpu_stress.cpp cli/app/settings.h
expect pass server/main.cpp server/store/sqlite/sqlite_store.h
expect fail server/http/listener.h server/api/service.h
expect fail server/domain/comparison.cpp server/pages/page_text.h
expect fail server/store/store.h server/domain/ids.h
expect fail server/store/sqlite/sqlite_store.cpp server/store/pg/pg_sql.h
expect fail server/api/service.cpp server/store/sqlite/sqlite_store.h
expect fail cli/app/app.cpp server/api/service.h
expect fail server/options.cpp cli/app/cli.h
expect fail common/util/text.cpp common/protocol/kinds.h
expect fail common/protocol/kinds.cpp server/store/store.h
((failures == 0))
