# The Dutch --help's headings, as the words help2man recognises. Only the
# headings: the text stays Dutch.
s/^Gebruik:/Usage:/
s/^Opties:/Options:/
s/^Omgeving:/Environment:/
