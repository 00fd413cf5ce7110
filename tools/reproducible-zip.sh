#!/usr/bin/env bash
# reproducible-zip.sh ARCHIVE FOLDER NAME
# Zips FOLDER/NAME (a folder) into ARCHIVE so that the same files always give the same bytes:
# entries in byte order of their names, every file dated SOURCE_DATE_EPOCH (the last commit's
# time when unset) and marked 644, or 755 when executable, whatever the umask and the files' own
# times; no owner or Unix time fields (-X), and the zone that zip writes its local times in
# fixed to UTC.
set -euo pipefail
archive=$1 folder=$2 name=$3
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}

archive=$(realpath -m "$archive")
rm -f "$archive"
cd "$folder"
find "$name" -type d -exec chmod 755 {} +
find "$name" -type f \( -perm /111 -exec chmod 755 {} + -o -exec chmod 644 {} + \)
find "$name" -exec touch -h -d "@$epoch" {} +
find "$name" -type f -print | LC_ALL=C sort | TZ=UTC zip -q -X -D -9 "$archive" -@
