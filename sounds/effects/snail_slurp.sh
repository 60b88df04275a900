# The snail pulls into its shell: a soft, wet slurp gliding down.
tone a.wav 0.35 700-250 sine 0.2
noise n.wav 0.3 pinknoise 0.02 0.2
shape n2.wav n.wav bandpass 900 1.5q
mixdown m.wav a.wav n2.wav
finish m.wav -15
