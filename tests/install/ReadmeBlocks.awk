# Writes the ```sh blocks of README's section whose heading line is `heading`
# to dir/1.sh, dir/2.sh, ... (awk -v heading=... -v dir=... -f ReadmeBlocks.awk README.md)
in_block && /^```/ { in_block = 0; next }
in_block { print > (dir "/" n ".sh"); next }
/^#+ / { in_section = ($0 == heading) }
in_section && /^```sh$/ { n++; in_block = 1; printf "" > (dir "/" n ".sh") }
