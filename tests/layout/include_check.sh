#!/usr/bin/env bash
# Fails when a file under SRC_DIR includes a header of a folder that its own folder may not use:
# the two programs never include each other, and a lower layer never includes a higher one.
# Usage: include_check.sh SRC_DIR
set -u -f
cd "${1:?usage: include_check.sh SRC_DIR}" || exit 2

# A folder, then the folders its files may include; the longest folder holding a file rules it.
RULES='
common/util          common/util
common/platform      common/util common/platform
common/protocol      common/util common/platform common/protocol
common/steady        common/util common/protocol common/steady
cli                  common/* cli cli/*
server               common/* server server/*
server/http          common/* server/http
server/store         common/* server/store
server/store/sqlite  common/* server/store server/store/sqlite
server/store/pg      common/* server/store server/store/pg
server/domain        common/* server/store server/domain
server/pages         common/* server/store server/domain server/pages
server/api           common/* server/http server/store server/domain server/pages server/api
'

# Sets `allowed` to the folders that files of the folder may include.
allowed_for() {
    local dir=$1 best="" folder patterns
    allowed=""
    while read -r folder patterns; do
        if [[ -n $folder && ($dir == "$folder" || $dir == "$folder"/*) && ${#folder} -gt ${#best} ]]; then
            best=$folder allowed=$patterns
        fi
    done <<<"$RULES"
}

status=0
while IFS=: read -r file header; do
    allowed_for "${file%/*}"
    header=${header#*\"} header=${header%\"*}
    target=${header%/*}
    ok=0
    for pattern in $allowed; do
        if [[ $target == $pattern ]]; then
            ok=1
        fi
    done
    if ((ok == 0)); then
        echo "$file includes \"$header\": ${file%/*} may include only: $allowed"
        status=1
    fi
done < <(grep -rE --include='*.h' --include='*.cpp' --include='*.in' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(common|cli|server)/' common cli server 2>/dev/null)
exit "$status"
