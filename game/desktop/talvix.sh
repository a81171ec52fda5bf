#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The game looks for its sounds and manual beside its own executable, so it lives in a folder of its own.
here=$(dirname "$(readlink -f "$0")")
exec "$here/../lib/talvix/talvix" "$@"
