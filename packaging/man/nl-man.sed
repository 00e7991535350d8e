# help2man's English section names and date, in Dutch.
s/^\.SH NAME$/.SH NAAM/
s/^\.SH SYNOPSIS$/.SH OVERZICHT/
s/^\.SH DESCRIPTION$/.SH BESCHRIJVING/
s/^\.SH OPTIONS$/.SH OPTIES/
s/^\.SH ENVIRONMENT$/.SH OMGEVING/
s/^\.SH "SEE ALSO"$/.SH "ZIE OOK"/
s/^\.SH AUTHOR$/.SH AUTEUR/
s/^\.SH "REPORTING BUGS"$/.SH "FOUTEN MELDEN"/
/^\.TH /{
  s/"User Commands"/"Gebruikersopdrachten"/
  s/"January /"januari /; s/"February /"februari /; s/"March /"maart /
  s/"April /"april /; s/"May /"mei /; s/"June /"juni /
  s/"July /"juli /; s/"August /"augustus /; s/"September /"september /
  s/"October /"oktober /; s/"November /"november /; s/"December /"december /
}
