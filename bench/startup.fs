\ startup.fs - the gforth and pforth twin of startup.app: nothing to do.
\ Started as `gforth startup.fs -e bye` and as `pforth -q startup.fs` with empty input
\ (pforth reports bye inside an included file as an error).
