#!/bin/sh
# version_test.sh MORVANE: the version is debian/changelog's; the program answers --version with
# it, and the newest release of the AppStream metadata names it.
set -u
src=$(cd "$(dirname "$0")/../.." && pwd)
version=$(sed -n '1s/^morvane (\([^)]*\)).*/\1/p' "$src/debian/changelog")
status=0
answer=$("${1:?usage: version_test.sh MORVANE}" --version </dev/null)
[ "$answer" = "morvane $version" ] || { echo "FAIL --version: '$answer', the changelog: $version"; status=1; }
release=$(grep -o '<release version="[^"]*"' "$src"/data/*.metainfo.xml | head -1 | cut -d'"' -f2)
[ "$release" = "$version" ] || { echo "FAIL the newest release of the AppStream metadata: $release, the changelog: $version"; status=1; }
[ "$status" = 0 ] && echo "ok   version $version"
exit $status
