#!/usr/bin/env bash
# Fetches Debian source packages of this system's release and unpacks each, Debian's patches
# applied, into DEST/<package>; DEST/versions.txt lists "package version" once all are in.
#   scripts/fetch-debian-sources.sh DEST PACKAGE...
# apt does the fetching with a configuration of its own under DEST/apt (the system's package lists
# are neither read nor changed, so no root is needed): it checks the archive's Release file against
# Debian's archive keyring, the source index against the Release file and every downloaded file
# against the index; dpkg-source checks the tarballs against the .dsc again when unpacking. A file
# that fails a check stops the script with apt's or dpkg-source's messages.
#
# The suites are the release and its updates. The security suite is left out: its pool is not
# reliably reachable from every mirror, and the release's point updates bring its fixes in.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 DEST PACKAGE..." >&2
  exit 2
fi
dest=$1
shift

keyring=/usr/share/keyrings/debian-archive-keyring.gpg
[ -r "$keyring" ] || { echo "$keyring is missing: install debian-archive-keyring" >&2; exit 1; }
command -v dpkg-source > /dev/null || { echo "dpkg-source is missing: install dpkg-dev" >&2; exit 1; }
. /etc/os-release
release=${VERSION_CODENAME:?"/etc/os-release names no release"}

apt_dir="$dest/apt"
rm -rf "$apt_dir" "$dest/versions.txt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts" \
  "$apt_dir/download"
cat > "$apt_dir/sources.list" << EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian $release main
deb-src [signed-by=$keyring] http://deb.debian.org/debian $release-updates main
EOF

# Downloads run as the calling user: as root apt would hand them to its own user, who cannot write
# into a build folder.
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::Etc::Preferences=$apt_dir/preferences" -o "Dir::Etc::PreferencesParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::State::status=/dev/null"
  -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=$(id -un)"
  -o "Acquire::Retries=3" -q
)
echo "Fetching the Debian sources of: $*"
apt-get "${apt_options[@]}" update > "$apt_dir/update.log" 2>&1 ||
  { cat "$apt_dir/update.log" >&2; exit 1; }
# apt-get update leaves out an index whose signature fails; the source lookup then fails below.
(cd "$apt_dir/download" && apt-get "${apt_options[@]}" --download-only source "$@") \
  > "$apt_dir/source.log" 2>&1 || { cat "$apt_dir/source.log" >&2; exit 1; }

versions=""
for package in "$@"; do
  dsc=$(find "$apt_dir/download" -maxdepth 1 -name "${package}_*.dsc" -print -quit)
  [ -n "$dsc" ] || { echo "no source package $package was fetched" >&2; exit 1; }
  version=$(sed -n 's/^Version: //p' "$dsc")
  rm -rf "${dest:?}/$package"
  # The uploader's signature needs the developers' keyring, which is not asked for: the .dsc
  # itself was checked against the signed index above. Its messages are shown on failure only.
  dpkg-source --require-strong-checksums --no-copy -x "$dsc" "$dest/$package" \
    > "$apt_dir/unpack.log" 2>&1 || { cat "$apt_dir/unpack.log" >&2; exit 1; }
  versions+="$package $version"$'\n'
done
rm -rf "$apt_dir/download" "$apt_dir/lists" "$apt_dir/cache"
printf '%s' "$versions" > "$dest/versions.txt"
printf '%s' "$versions"
