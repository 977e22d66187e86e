slot_machine(NUMBER 11 FAMILY video)
