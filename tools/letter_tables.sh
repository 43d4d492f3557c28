#!/usr/bin/env bash
# Makes analysis/letter_tables.cpp from the Debian documentation packages that
# scripts/install-deps.sh installs (debian-reference-*, developers-reference*,
# maint-guide-es), and writes the prose kept aside for tuning to build/held-out.
set -euo pipefail
cd "$(dirname "$0")/.."
ref=/usr/share/debian-reference
dev=/usr/share/developers-reference
python3 tools/make_letter_tables.py \
  --language fr $ref/debian-reference.fr.txt.gz $dev/fr/_sources/*.rst.txt \
  --language en $ref/debian-reference.en.txt.gz $dev/_sources/*.rst.txt \
  --language de $ref/debian-reference.de.txt.gz $dev/de/_sources/*.rst.txt \
  --language es $ref/debian-reference.es.txt.gz /usr/share/doc/maint-guide-es/maint-guide.es.txt.gz \
  --language it $ref/debian-reference.it.txt.gz $dev/it/_sources/*.rst.txt \
  --held-out build/held-out --out analysis/letter_tables.cpp
