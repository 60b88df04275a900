# The burrow folk licks up honey: a soft wobbling slurp that slides up.
tone a.wav 0.45 260-520 sine 0.2
noise n.wav 0.45 brownnoise 0.05 0.2
mixdown s.wav a.wav n.wav
shape slurp.wav s.wav tremolo 18 60 lowpass 1800
finish slurp.wav
